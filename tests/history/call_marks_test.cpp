// The calls of LINEGLOW.RI and LINEGLOW.DCD as the history marks them: their times as the logs
// write them, connections with and without an end, and only the calls of the last day.
#include "history/call_marks.h"

#include <gtest/gtest.h>

#include "history/wall_clock.h"
#include "platform/posix/disk_files.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

std::int64_t At(int year, int month, int day, int hour, int minute, int second) {
    DateTime t;
    t.year = static_cast<std::int16_t>(year);
    t.month = static_cast<std::int16_t>(month);
    t.day = static_cast<std::int16_t>(day);
    t.hour = static_cast<std::int16_t>(hour);
    t.minute = static_cast<std::int16_t>(minute);
    t.second = static_cast<std::int16_t>(second);
    return WallMsOf(t);
}

TEST(CallMarks, LogTimesAsTheLogsWriteThem) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> time;
    };
    const Case cases[] = {
        {"5/1/24 10:00:03", At(2024, 5, 1, 10, 0, 3)},
        {"12/31/99 23:59:59  Disconnected", At(1999, 12, 31, 23, 59, 59)},
        {"1/2/0 00:00:00", At(2000, 1, 2, 0, 0, 0)},
        {"3/4/105 01:02:03", At(2105, 3, 4, 1, 2, 3)},
        {"13/1/24 10:00:03", std::nullopt},
        {"5/1/24 10:61:03", std::nullopt},
        {"5/1/24", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseLogTime(c.text), c.time);
    }
    EXPECT_EQ(ClockText(At(2024, 5, 1, 10, 0, 3)), "10:00:03");
    EXPECT_EQ(DateClockText(At(2024, 2, 29, 23, 5, 9)), "2024-02-29 23:05:09");
    EXPECT_EQ(WallMsOf(DateTimeOfWallMs(At(1969, 12, 31, 12, 0, 0))), At(1969, 12, 31, 12, 0, 0));
}

TEST(CallMarks, RingsAndConnectionsOfTheLastDay) {
    test::TempDir dir;
    DiskFiles files;
    dir.write("LINEGLOW.RI",
              "Call: 4/29/24 09:00:00   Signals= 1\r\n"  // more than a day before
              "Call: 5/1/24 10:00:02   Signals= 3\r\n"
              "garbage line\r\n"
              "Call: 5/1/24 11:00:00   Signals= 1\r\n");
    dir.write("LINEGLOW.DCD",
              "Connected: 5/1/24 08:00:00\r\n"  // the run ended during the call
              "Connected: 5/1/24 10:00:12  Disconnected: 5/1/24 10:00:15  Time=  0:00:03  "
              "Dialed: Answering  Sent: 4  Recieved: 35 bytes\r\n"
              "Connected: 5/1/24 10:30:00  Disconnected: 5/1/24 10:31:00  Time=  0:01:00  "
              "Dialed: 5551234    Sent: 4  Recieved: 35 bytes\r\n"
              "Connected: 5/1/24 11:30:00");  // still on
    // A run killed during the call and a later start that finished its line.
    dir.write("KILLED.DCD",
              "Connected: 5/1/24 11:30:00  End not seen (Lineglow stopped during the call)\r\n");
    const std::vector<CallEvent> killed =
        ReadCallLogs(files, dir.file("none.RI"), dir.file("KILLED.DCD"), At(2024, 4, 30, 12, 0, 0));
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0].endWallMs, killed[0].startWallMs) << "the last, but not still on";
    const std::vector<CallEvent> calls = ReadCallLogs(
        files, dir.file("LINEGLOW.RI"), dir.file("LINEGLOW.DCD"), At(2024, 4, 30, 12, 0, 0));
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].kind, CallEvent::Kind::Connection);
    EXPECT_EQ(calls[0].endWallMs, calls[0].startWallMs) << "only its start is known";
    EXPECT_EQ(calls[1].kind, CallEvent::Kind::Ring);
    EXPECT_EQ(calls[1].startWallMs, At(2024, 5, 1, 10, 0, 2));
    EXPECT_EQ(calls[1].rings, 3);
    EXPECT_EQ(calls[2].endWallMs, At(2024, 5, 1, 10, 0, 15));
    EXPECT_EQ(calls[2].dialed, "Answering");
    EXPECT_EQ(calls[3].dialed, "5551234");
    EXPECT_EQ(calls[4].kind, CallEvent::Kind::Ring);
    EXPECT_FALSE(calls[5].endWallMs.has_value()) << "the last connection is still on";

    EXPECT_TRUE(ReadCallLogs(files, dir.file("none.RI"), dir.file("none.DCD"), 0).empty());
}

// Only the last 256 KiB of a log are read; its first line counts only when the file begins
// there, since otherwise it may be the end of a longer one.
TEST(CallMarks, OnlyWholeLinesOfALongLogsEnd) {
    const std::string first = "Call: 5/1/24 10:00:02   Signals= 3\r\n";
    const std::string last = "Call: 5/1/24 11:00:00   Signals= 1\r\n";
    constexpr std::size_t kTailBytes = 256 * 1024;
    const std::string filler(kTailBytes - first.size() - last.size() - 2, '.');
    const std::string log = first + filler + "\r\n" + last;
    ASSERT_EQ(log.size(), kTailBytes);
    struct Case {
        const char* name;
        std::string text;
        std::size_t rings;
    };
    const Case cases[] = {
        {"the log begins with the tail", log, 2},
        {"one byte more before it", "." + log, 1},
    };
    test::TempDir dir;
    DiskFiles files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("LINEGLOW.RI", c.text);
        const std::vector<CallEvent> calls =
            ReadCallLogs(files, dir.file("LINEGLOW.RI"), dir.file("none.DCD"), 0);
        ASSERT_EQ(calls.size(), c.rings);
        EXPECT_EQ(calls.back().startWallMs, At(2024, 5, 1, 11, 0, 0));
    }
}

}  // namespace
}  // namespace lg
