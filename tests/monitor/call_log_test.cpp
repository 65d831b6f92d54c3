#include "monitor/call_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "monitor/log_time.h"
#include "platform/posix/disk_files.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::FakeClock;
using test::FakeSystem;
using test::TempDir;

TEST(LogTime, FormatsDatesAndDurations) {
    struct Case {
        DateTime time;
        const char* text;
    };
    const Case cases[] = {
        {{2005, 1, 1, 6, 9, 3, 7, 0}, "1/1/5 09:03:07"},
        {{1998, 12, 31, 4, 23, 59, 59, 0}, "12/31/98 23:59:59"},
        {{2026, 7, 4, 6, 0, 0, 0, 0}, "7/4/26 00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatLogTime(c.time), c.text);

    struct Duration {
        std::int64_t seconds;
        const char* text;
    };
    const Duration durations[] = {
        {600, " 0:10:00"},
        {3725, " 1:02:05"},
        {32767, " 9:06:07"},
        // Longer calls keep their true length.
        {32768, " 9:06:08"},
        {360000, "100:00:00"},
    };
    for (const Duration& d : durations) EXPECT_EQ(FormatDuration(d.seconds), d.text);
}

class CallLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        system.programDirectory = dir.path();
        shared.settings.DCDInterval = 30;
    }
    // One sample of the connection step at time ms with the carrier as given.
    void carrier(std::uint32_t ms, bool dcd) {
        clock.tick = ms;
        log.ConnectionStep(shared, dcd);
    }
    void carrierEdge(std::uint32_t ms) { shared.state.connectTick = ms; }
    std::string dcdLog() { return dir.read("LINEGLOW.DCD"); }

    TempDir dir;
    FakeSystem system;
    FakeClock clock;
    DiskFiles files;
    SharedRecord shared;
    CallLog log{system, clock, files};
};

TEST_F(CallLogTest, PathsSitBesideTheProgram) {
    EXPECT_EQ(log.ringLogPath(), dir.file("LINEGLOW.RI"));
    EXPECT_EQ(log.connectionLogPath(), dir.file("LINEGLOW.DCD"));
}

TEST_F(CallLogTest, ThreeRingsGiveOneLineTenSecondsAfterTheLast) {
    clock.now = DateTime{2005, 1, 1, 6, 9, 3, 7, 0};
    std::uint32_t t = 1000;
    for (int ring = 0; ring < 3; ++ring) {
        clock.tick = t;
        log.RingStep(shared, true, false);
        clock.tick = t + 2000;
        log.RingStep(shared, false, true);
        t += 6000;
    }
    std::uint32_t lastRing = t - 6000;
    clock.tick = lastRing + 10000;
    log.RingStep(shared, false, false);
    EXPECT_FALSE(dir.exists("LINEGLOW.RI"));
    clock.tick = lastRing + 10001;
    log.RingStep(shared, false, false);
    EXPECT_EQ(dir.read("LINEGLOW.RI"), "Call: 1/1/5 09:03:07   Signals= 3\r\n");
    EXPECT_EQ(shared.state.ringCount, 0);
}

TEST_F(CallLogTest, ShortCarrierIsForgotten) {
    carrierEdge(0);
    for (std::uint32_t ms = 0; ms <= 20000; ms += 500) carrier(ms, true);
    for (std::uint32_t ms = 20500; ms <= 60000; ms += 500) carrier(ms, false);
    EXPECT_FALSE(dir.exists("LINEGLOW.DCD"));
    EXPECT_EQ(shared.state.dcdLogState, DcdLogState::Idle);
}

TEST_F(CallLogTest, ConnectionLineWithDialStringAndBytes) {
    shared.settings.DialNumber = 1;
    shared.settings.LogTotalBytes = 1;
    clock.now = DateTime{2026, 3, 9, 1, 8, 0, 5, 0};
    carrierEdge(5000);
    carrier(5000, true);
    carrier(35500, true);
    EXPECT_EQ(dcdLog(), "Connected: 3/9/26 08:00:05");
    shared.spy.dialString = "5551234";
    shared.spy.sentThisCall = 120;
    shared.spy.receivedThisCall = 4711;
    clock.now = DateTime{2026, 3, 9, 1, 8, 10, 5, 0};
    carrier(605000, false);
    EXPECT_EQ(dcdLog(),
              "Connected: 3/9/26 08:00:05  Disconnected: 3/9/26 08:10:05  Time=  0:10:00"
              "  Dialed: 5551234    Sent: 120  Recieved: 4711 bytes\r\n");
    EXPECT_TRUE(shared.spy.dialString.empty());
}

TEST_F(CallLogTest, AnsweredCallAndNegotiationDelay) {
    shared.settings.DialNumber = 1;
    shared.settings.NegotiationDelay = 10;
    carrierEdge(0);
    carrier(0, true);
    carrier(31000, true);
    shared.spy.dialString = "Dialed: Answering";
    carrier(55000, false);
    std::string text = dcdLog();
    EXPECT_NE(text.find("  Time=  0:01:05  Dialed: Answering\r\n"), std::string::npos) << text;
}

TEST_F(CallLogTest, LineLeftOpenByAnEarlierRunIsClosedFirst) {
    dir.write("LINEGLOW.DCD", "Connected: 1/1/5 09:03:07");
    carrierEdge(0);
    carrier(0, true);
    carrier(31000, true);
    EXPECT_EQ(dcdLog().substr(0, 27), "Connected: 1/1/5 09:03:07\r\n");
}

// At a start, what an earlier run left at the end of LINEGLOW.DCD.
TEST_F(CallLogTest, AConnectionLeftWithoutItsEndIsFinishedAtTheStart) {
    const std::string whole =
        "Connected: 1/1/5 09:03:07  Disconnected: 1/1/5 09:13:07  Time=  0:10:00\r\n";
    const std::string firstPart = "Connected: 1/1/5 10:00:00";
    const std::string more = firstPart + "  Disconnected: 1/1/5 1";
    const std::string endNotSeen = std::string(kEndNotSeen) + "\r\n";
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"a first part alone", firstPart, firstPart + endNotSeen},
        {"a first part after whole lines", whole + firstPart, whole + firstPart + endNotSeen},
        {"whole lines", whole, whole},
        {"an empty file", "", ""},
        {"a line of someone else's", "a note", "a note"},
        {"a first part with more of the line", more, more},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("LINEGLOW.DCD", c.before);
        CallLog{system, clock, files}.FinishLeftConnection();
        EXPECT_EQ(dcdLog(), c.after);
    }
    std::filesystem::remove(dir.file("LINEGLOW.DCD"));
    CallLog{system, clock, files}.FinishLeftConnection();
    EXPECT_FALSE(dir.exists("LINEGLOW.DCD")) << "nothing is made where nothing was";
}

TEST_F(CallLogTest, AConnectionAnotherRunIsLoggingIsNotFinished) {
    dir.write("LINEGLOW.DCD",
              "Connected: 1/1/5 08:00:00  Disconnected: 1/1/5 08:01:00  Time=  0:01:00\r\n");
    carrierEdge(0);
    carrier(0, true);
    carrier(31000, true);  // this run logs a connection: its first part is at the end
    const std::string during = dcdLog();
    CallLog other{system, clock, files};
    other.FinishLeftConnection();
    EXPECT_EQ(dcdLog(), during);

    // The program ends in order during the call: its end is written as it is then.
    clock.now = DateTime{2005, 1, 1, 6, 9, 13, 7, 0};
    clock.tick = 600'000;
    log.EndConnection(shared);
    EXPECT_EQ(dcdLog().substr(during.size()), "  Disconnected: 1/1/5 09:13:07  Time=  0:10:00\r\n");
    other.FinishLeftConnection();
    EXPECT_EQ(dcdLog().substr(during.size()), "  Disconnected: 1/1/5 09:13:07  Time=  0:10:00\r\n");
}

TEST_F(CallLogTest, CompleteLastLineIsNotFollowedByAnEmptyOne) {
    std::string complete =
        "Connected: 1/1/5 09:03:07  Disconnected: 1/1/5 09:13:07  Time=  0:10:00\r\n";
    dir.write("LINEGLOW.DCD", complete);
    carrierEdge(0);
    carrier(0, true);
    carrier(31000, true);
    EXPECT_EQ(dcdLog().substr(complete.size(), 11), "Connected: ");
}

TEST_F(CallLogTest, LongCallKeepsItsTrueDuration) {
    carrierEdge(0);
    carrier(0, true);
    carrier(31000, true);
    carrier(40000u * 1000u, false);
    EXPECT_NE(dcdLog().find("Time= 11:06:40"), std::string::npos) << dcdLog();
}

TEST_F(CallLogTest, CarrierAcrossTheTickWrap) {
    std::uint32_t start = 0xFFFFF000u;  // 4 s before the tick count wraps
    carrierEdge(start);
    carrier(start, true);
    carrier(start + 31000, true);
    carrier(start + 600000, false);
    EXPECT_NE(dcdLog().find("Time=  0:10:00"), std::string::npos) << dcdLog();
}

TEST_F(CallLogTest, UnwritableLogIsReportedOnceAndMonitoringGoesOn) {
    system.programDirectory = dir.file("missing/folder");
    carrierEdge(0);
    testing::internal::CaptureStderr();
    for (std::uint32_t ms = 0; ms < 40000; ms += 500) carrier(ms, true);
    carrier(41000, false);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot write"), std::string::npos);
    EXPECT_EQ(err.find("cannot write"), err.rfind("cannot write")) << err;
    // The connection never reached the file, so no disconnect part is written either.
    EXPECT_EQ(shared.state.dcdLogState, DcdLogState::Idle);
}

TEST_F(CallLogTest, FullDiskLeavesNoPartOfTheEntry) {
    std::filesystem::create_symlink("/dev/full", dir.file("LINEGLOW.RI"));
    clock.tick = 0;
    log.RingStep(shared, true, false);
    testing::internal::CaptureStderr();
    clock.tick = 20000;
    log.RingStep(shared, false, true);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
    EXPECT_EQ(shared.state.ringCount, 0);
}

}  // namespace
}  // namespace lg
