// The rings of the history: lines per second and per minute, held over short pauses and not
// over long ones, byte counts spread over the seconds they came in, the last changes to the
// millisecond, and a size that does not grow with the port's traffic.
#include "history/line_history.h"

#include <gtest/gtest.h>

#include "history/history_lines.h"
#include "history/tick_timeline.h"

namespace lg {
namespace {

constexpr std::uint8_t kCtsDsr = kHistoryCts | kHistoryDsr;

TEST(LineHistory, SecondsAndMinutesKnowWhatWasOnAndOff) {
    LineHistory history;
    EXPECT_EQ(history.second(10), nullptr) << "nothing before the first sample";
    history.RecordLines(10'100, kCtsDsr);
    history.RecordLines(10'600, kCtsDsr | kHistoryRi);
    history.RecordLines(11'100, kCtsDsr);
    history.RecordLines(11'600, kCtsDsr);

    const HistorySlot* ringing = history.second(10);
    ASSERT_NE(ringing, nullptr);
    EXPECT_EQ(ringing->on, kCtsDsr | kHistoryRi);
    EXPECT_EQ(ringing->off, kHistoryAllLines & ~kCtsDsr);
    // RI stays on until the sample that sees it off, a tenth into the next second.
    const HistorySlot* after = history.second(11);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->on & kHistoryRi, kHistoryRi);
    EXPECT_EQ(after->off & kHistoryRi, kHistoryRi);
    EXPECT_EQ(history.minute(0)->on, kCtsDsr | kHistoryRi);

    const std::vector<LineChange> changes = history.changes();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].ms, 10'100u);
    EXPECT_EQ(changes[1].ms, 10'600u);
    EXPECT_EQ(changes[1].lines, kCtsDsr | kHistoryRi);
    EXPECT_EQ(changes[2].ms, 11'100u);
    EXPECT_EQ(history.changesFromMs(), 10'100u);
}

TEST(LineHistory, AShortPauseHoldsTheLinesALongOneLeavesAGap) {
    LineHistory history;
    history.RecordLines(1'000, kHistoryDcd);
    history.RecordLines(3'500, kHistoryDcd);  // the sampling went on, slowly
    EXPECT_NE(history.second(2), nullptr);
    EXPECT_EQ(history.second(2)->on, kHistoryDcd);

    history.RecordLines(20'000, 0);  // the sampling was off in between
    EXPECT_EQ(history.second(10), nullptr);
    ASSERT_NE(history.second(20), nullptr);
    EXPECT_EQ(history.second(20)->on, 0);
}

TEST(LineHistory, ByteCountsGoToTheSecondsTheyCameIn) {
    LineHistory history;
    history.RecordLines(5'000, 0);
    history.RecordTotals(5'000, CommTotals{1000, 50, 7});
    history.RecordLines(6'000, 0);
    history.RecordTotals(6'000, CommTotals{1120, 50, 7});
    EXPECT_EQ(history.second(5)->received, 120u);
    EXPECT_EQ(history.second(5)->sent, 0u);

    for (std::uint64_t ms = 6'500; ms <= 9'000; ms += 500) history.RecordLines(ms, 0);
    history.RecordTotals(9'000, CommTotals{1130, 51, 7});
    EXPECT_EQ(
        history.second(6)->received + history.second(7)->received + history.second(8)->received,
        10u)
        << "three seconds share the ten bytes";
    EXPECT_EQ(history.second(8)->received, 4u) << "the remainder goes to the last";
    EXPECT_EQ(history.minute(0)->received, 130u);

    // Counts that wrap go on; counts of a new epoch start afresh.
    history.RecordLines(10'000, 0);
    history.RecordTotals(10'000, CommTotals{0xFFFFFFF0u, 51, 8});
    history.RecordLines(11'000, 0);
    history.RecordTotals(11'000, CommTotals{0x10, 51, 8});
    EXPECT_EQ(history.second(9)->received, 0u) << "the new epoch's first counts are no growth";
    EXPECT_EQ(history.second(10)->received, 0x20u);
}

TEST(LineHistory, AMinuteOfAFastPortHoldsMoreThanTwoToTheThirtySecondBytes) {
    LineHistory history;
    constexpr std::uint32_t kPerSecond = 560'000'000;  // a server streaming 560 MB/s
    std::uint32_t total = 0;
    for (std::uint64_t ms = 0; ms <= 60'000; ms += 1000) {
        history.RecordLines(ms, 0);
        history.RecordTotals(ms, CommTotals{total, 0, 1});
        total += kPerSecond;  // the kernel's count wraps: it is read every second
    }
    EXPECT_EQ(history.minute(0)->received, 60ull * kPerSecond);
}

TEST(LineHistory, LinesThatCannotBeReadAreRecordedAsUnknownBesideTheTraffic) {
    LineHistory history;
    history.RecordLines(1'000, kHistoryCts);
    history.RecordTotals(1'000, CommTotals{0, 0, 3});
    history.RecordLines(1'500, kHistoryLinesUnknown | kHistoryCts);  // no line goes with it
    history.RecordLines(2'000, kHistoryLinesUnknown);
    history.RecordLines(2'500, kHistoryLinesUnknown);
    history.RecordTotals(2'500, CommTotals{0, 900, 3});
    history.RecordLines(3'500, kHistoryLinesUnknown);

    const HistorySlot* unknown = history.second(2);
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->unknown);
    EXPECT_EQ(unknown->on | unknown->off, 0) << "nothing is known of any line then";
    EXPECT_EQ(history.second(1)->sent + history.second(2)->sent, 900u);
    ASSERT_NE(history.second(3), nullptr) << "held over the short pause as unknown";
    EXPECT_TRUE(history.second(3)->unknown);
    EXPECT_EQ(history.second(1)->on, kHistoryCts) << "known for the first half of it";
    EXPECT_TRUE(history.second(1)->unknown);
    EXPECT_TRUE(history.minute(0)->unknown);
    const std::vector<LineChange> changes = history.changes();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].lines, kHistoryLinesUnknown);
}

TEST(LineHistory, TheRingsKeepAnHourOfSecondsAndADayOfMinutesAndTheirSizeIsFixed) {
    static_assert(LineHistory::Footprint() <= 1024 * 1024, "at most 1 MiB for 24 hours");
    LineHistory history;
    // A day and an hour of a busy port: CTS flow control toggling at every sample.
    const std::uint64_t end = 25ull * 3600 * 1000;
    for (std::uint64_t ms = 0; ms <= end; ms += 250) {
        history.RecordLines(ms, (ms / 250) % 2 ? kHistoryCts : 0);
        if (ms % 1000 == 0)
            history.RecordTotals(ms, CommTotals{static_cast<std::uint32_t>(ms), 0, 0});
    }
    const std::uint64_t now = end / 1000;
    EXPECT_NE(history.second(now - 3599), nullptr);
    EXPECT_EQ(history.second(now - 3600), nullptr) << "an hour of seconds";
    EXPECT_NE(history.minute(now / 60 - 1439), nullptr);
    EXPECT_EQ(history.minute(now / 60 - 1440), nullptr) << "a day of minutes";
    EXPECT_EQ(history.minute(now / 60 - 100)->received, 60'000u);
    EXPECT_EQ(history.changes().size(), LineHistory::kChangeSlots);
    EXPECT_EQ(history.changesFromMs(), end - (LineHistory::kChangeSlots - 1) * 250)
        << "the changes reach back only as far as the ring holds them";
}

TEST(LineHistory, ClearForgetsEverything) {
    LineHistory history;
    history.RecordLines(1'000, kHistoryCts);
    history.Clear();
    EXPECT_FALSE(history.firstMs().has_value());
    EXPECT_EQ(history.second(1), nullptr);
    EXPECT_TRUE(history.changes().empty());
}

TEST(TickTimeline, GoesOnOverTheWrapOfTheTickCount) {
    TickTimeline timeline;
    EXPECT_EQ(timeline.at(0xFFFFFF00u), 0xFFFFFF00u);
    EXPECT_EQ(timeline.at(0x00000100u), 0x100000100u);
}

}  // namespace
}  // namespace lg
