// The picture of the history window for a known past: what each column of the strips shows,
// the rates, the time axis, the marks of the calls and the words for a column.
#include "history/history_chart.h"

#include <gtest/gtest.h>

#include "history/history_csv.h"
#include "history/history_lines.h"

namespace lg {
namespace {

std::int64_t TenOClock() {
    DateTime t;
    t.year = 2024;
    t.month = 5;
    t.day = 1;
    t.hour = 10;
    return WallMsOf(t);
}

// A minute of a port, sampled twice a second from timeline second 100 (10:00:00): DCD comes at
// 10:00:20.250 and goes at 10:00:40; 2000 bytes arrive in the second 10:00:30.
class ChartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (std::uint64_t ms = 100'000; ms < 160'000; ms += 500) {
            std::uint8_t lines = kHistoryCts | kHistoryDsr;
            if (ms >= 120'250 && ms < 140'000) lines |= kHistoryDcd;
            history.RecordLines(ms, lines);
            if (ms == 120'000) history.RecordLines(120'250, lines | kHistoryDcd);
            if (ms % 1000 == 0) {
                history.RecordTotals(ms, CommTotals{ms > 130'000 ? 2000u : 0u, 0, 1});
            }
        }
    }
    HistoryFrame frame(std::uint64_t now = 159'500) {
        HistoryFrame f{history, {}, now, {}, "Lineglow History - COM1", "note"};
        f.clock.set(100'000, TenOClock());
        return f;
    }
    LineHistory history;
};

TEST_F(ChartTest, OneColumnASecondForTheMinuteZoom) {
    const HistoryPicture picture = BuildHistoryPicture(frame(), 0, 60);
    ASSERT_EQ(picture.strips.size(), 6u);
    EXPECT_EQ(picture.strips[0].name, "CTS");
    EXPECT_EQ(picture.strips[5].name, "RTS");
    const std::vector<HistoryLevel>& dcd = picture.strips[2].columns;
    ASSERT_EQ(dcd.size(), 60u);
    EXPECT_EQ(dcd[19], HistoryLevel::Off);
    EXPECT_EQ(dcd[20], HistoryLevel::Changed) << "on from 10:00:20.250";
    EXPECT_EQ(dcd[21], HistoryLevel::On);
    EXPECT_EQ(dcd[39], HistoryLevel::On);
    EXPECT_EQ(dcd[40], HistoryLevel::Off) << "off from 10:00:40.000 on";
    EXPECT_EQ(picture.strips[4].columns[10], HistoryLevel::Off) << "DTR was never on";
    EXPECT_EQ(picture.received[30], 2000);
    EXPECT_EQ(picture.received[31], 0);
    EXPECT_EQ(picture.rateTop, 2000);
    EXPECT_EQ(picture.rateTopLabel, "2 k");
    EXPECT_EQ(picture.zoomNames, (std::vector<std::string>{"1 min", "10 min", "1 h", "24 h"}));
    ASSERT_FALSE(picture.ticks.empty());
    EXPECT_EQ(picture.ticks.front().label, "10:00:10");
    EXPECT_EQ(picture.ticks.front().column, 10);
}

TEST_F(ChartTest, NarrowColumnsFollowTheChangesToTheMillisecond) {
    // 600 columns of 100 ms: DCD is on from the column of 10:00:20.200 on.
    const HistoryPicture picture = BuildHistoryPicture(frame(), 0, 600);
    const std::vector<HistoryLevel>& dcd = picture.strips[2].columns;
    EXPECT_EQ(dcd[201], HistoryLevel::Off);
    EXPECT_EQ(dcd[202], HistoryLevel::Changed);
    EXPECT_EQ(dcd[203], HistoryLevel::On);
    EXPECT_EQ(picture.received[305], 2000) << "a column inside a second has its rate";
}

TEST_F(ChartTest, TimesBeforeTheFirstSampleAreNotRecorded) {
    const HistoryPicture picture = BuildHistoryPicture(frame(), 1, 100);  // ten minutes
    EXPECT_EQ(picture.strips[0].columns[0], HistoryLevel::NoRecord);
    EXPECT_EQ(picture.strips[0].columns[95], HistoryLevel::On);
    EXPECT_NEAR(picture.received[95], 2000.0 / 6, 1e-9) << "a column of six seconds";
    EXPECT_EQ(picture.rateTopLabel, "500");
}

TEST_F(ChartTest, CallsBecomeMarksAndTheWordsOfAColumnNameThem) {
    HistoryFrame f = frame();
    const std::int64_t ten = TenOClock();
    f.calls.push_back({CallEvent::Kind::Ring, ten + 5'000, std::nullopt, 2, {}});
    f.calls.push_back({CallEvent::Kind::Connection, ten + 20'000, ten + 40'000, 0, "5551234"});
    f.calls.push_back({CallEvent::Kind::Ring, ten - 3'600'000, std::nullopt, 1, {}});
    const HistoryPicture picture = BuildHistoryPicture(f, 0, 60);
    ASSERT_EQ(picture.marks.size(), 2u) << "the call an hour before lies outside";
    EXPECT_EQ(picture.marks[0].kind, HistoryMark::Kind::Ring);
    EXPECT_EQ(picture.marks[0].fromColumn, 5);
    EXPECT_EQ(picture.marks[0].label, "Call, 2 rings");
    EXPECT_EQ(picture.marks[1].fromColumn, 20);
    EXPECT_EQ(picture.marks[1].toColumn, 40);
    EXPECT_EQ(picture.marks[1].label, "Connected to 5551234");

    EXPECT_EQ(DescribeHistoryColumn(f, 0, 60, 30),
              "10:00:30 to 10:00:31\n"
              "CTS on  DSR on  DCD on  RI off  DTR off  RTS off\n"
              "RD 2 k bytes/s  TD 0 bytes/s\n"
              "Connected to 5551234 from 10:00:20 to 10:00:40 (0:00:20)");
    EXPECT_EQ(DescribeHistoryColumn(f, 0, 60, 5).substr(0, 21), "10:00:05 to 10:00:06\n");
    EXPECT_NE(DescribeHistoryColumn(f, 0, 60, 5).find("Call, 2 rings at 10:00:05"),
              std::string::npos);
    EXPECT_EQ(DescribeHistoryColumn(f, 0, 60, 60), "") << "no such column";
}

// A pty watched from 10:00:00: its lines cannot be read, and 900 bytes pass in 10:00:02.
TEST(ChartOfUnknownLines, StripsSayUnknownAndTheTrafficIsThere) {
    LineHistory history;
    for (std::uint64_t ms = 100'000; ms < 105'000; ms += 500) {
        history.RecordLines(ms, kHistoryLinesUnknown);
        if (ms % 1000 == 0) {
            history.RecordTotals(ms, CommTotals{0, ms >= 103'000 ? 900u : 0u, 1});
        }
    }
    HistoryFrame f{history, {}, 104'500, {}, "Lineglow History - COM1", "note"};
    f.clock.set(100'000, TenOClock());

    const HistoryPicture picture = BuildHistoryPicture(f, 0, 60);
    EXPECT_EQ(picture.strips[2].columns[55], HistoryLevel::Unknown);
    EXPECT_EQ(picture.strips[2].columns[0], HistoryLevel::NoRecord) << "before the first sample";
    EXPECT_EQ(picture.sent[57], 900);
    const std::string words = DescribeHistoryColumn(f, 0, 60, 57);
    EXPECT_NE(words.find("CTS unknown  DSR unknown  DCD unknown"), std::string::npos) << words;

    const std::string csv = HistoryCsvText(f);
    EXPECT_NE(csv.find("2024-05-01 10:00:02,1,unknown,unknown,unknown,unknown,unknown,unknown,0,"
                       "900,\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(
        csv.find("2024-05-01 10:00:04,1,unknown,unknown,unknown,unknown,unknown,unknown,0,0,"),
        std::string::npos)
        << csv;
}

TEST(RateText, ShortAndRound) {
    EXPECT_EQ(RateText(0), "0");
    EXPECT_EQ(RateText(999), "999");
    EXPECT_EQ(RateText(1500), "1.5 k");
    EXPECT_EQ(RateText(2000), "2 k");
    EXPECT_EQ(RateText(50'000), "50 k");
    EXPECT_EQ(RateText(1'000'000), "1 M");
}

}  // namespace
}  // namespace lg
