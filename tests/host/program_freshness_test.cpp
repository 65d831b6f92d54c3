// The host machine as the program runs it (ProgramFreshness): a tick asks the kernel for a
// port's lines and counts once, lock files and the kernel's port table are looked at on the
// slow clock of the driver's poll, and our own opens and closes, and watches opened afresh,
// are followed at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "host_fixture.h"
#include "platform/uart_registers.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::kSystemIni;

constexpr const char* kModem = "/dev/ttyFAKE0";
constexpr std::int16_t kCom1 = 0;
constexpr std::uint16_t kMsr = 0x3F8 + uart::kMsr;
constexpr std::uint16_t kMcr = 0x3F8 + uart::kMcr;

class ProgramFreshnessTest : public test::HostFixture {
  protected:
    ProgramFreshnessTest() {
        now = 100000;
        modem = &attach("COM1", kModem);
        for (const char* port : {"COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3"}) {
            profile.set(kSystemIni, "Devices", port, std::string("/dev/none-") + port);
        }
        modem->lines = host::kLineCts | host::kLineDsr;
        modem->count = host::TrafficCount{};
        hardware();  // and its driver, made as the program starts
    }
    // The freshness the program runs with.
    host::HostPortOptions portOptions() override {
        host::HostPortOptions options = HostFixture::portOptions();
        options.freshness = host::ProgramFreshness;
        return options;
    }

    // What the sampling tick asks of the port, 56 ms after the last tick.
    std::uint8_t tick() {
        now += 56;
        driver().SetCommEventMask(kCom1, 0);
        driver().SetCommEventMask(kCom1, EV_RXCHAR | EV_TXEMPTY);
        driver().GetCommEventMask(kCom1, EV_RXCHAR | EV_TXEMPTY);
        std::uint8_t msr = hardware().inp(kMsr);
        hardware().inp(kMcr);
        hardware().inp(kMsr);
        return msr;
    }
    long callsOf(const std::string& call) const {
        const auto calls = io.callsOn(kModem);
        return std::count(calls.begin(), calls.end(), call);
    }
    void holdByTerminal() {
        locks.write(host::UucpLock::FileName(kModem), std::to_string(terminal.pid()) + "\n");
    }

    test::FakeDevice* modem = nullptr;
    test::ChildProcess terminal = test::ChildProcess::living();
};

TEST_F(ProgramFreshnessTest, ATickReadsTheLinesAndCountsOnceAndTheNextTickAgain) {
    holdByTerminal();
    tick();
    const long lines = callsOf("tiocmget");
    const long counts = callsOf("tiocgicount");
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(callsOf("tiocmget") - lines, 10);
    EXPECT_EQ(callsOf("tiocgicount") - counts, 10);

    modem->lines = host::kLineDcd;
    EXPECT_EQ(tick() & 0xF0, 0x80);  // the next tick sees the carrier
    modem->count->rx += 5;
    tick();
    now += 56;
    EXPECT_EQ(driver().GetCommEventMask(kCom1, EV_RXCHAR), 0);  // seen by the tick before
}

TEST_F(ProgramFreshnessTest, ALockIsSeenAtTheNextSlowLookOurOwnOpenAndCloseAtOnce) {
    EXPECT_EQ(driver().SetCommEventMask(kCom1, 0), nullptr);
    holdByTerminal();
    now += 500;
    driver().poll();
    EXPECT_EQ(driver().SetCommEventMask(kCom1, 0), nullptr);  // not looked at yet
    now += 500;
    driver().poll();
    EXPECT_NE(driver().SetCommEventMask(kCom1, 0), nullptr);

    std::filesystem::remove(locks.file(host::UucpLock::FileName(kModem)));
    ASSERT_EQ(driver().OpenComm("COM1", 1, 1), kCom1);
    EXPECT_NE(driver().SetCommEventMask(kCom1, 0), nullptr);
    driver().CloseComm(kCom1);
    EXPECT_EQ(driver().SetCommEventMask(kCom1, 0), nullptr);  // no second's wait
}

// A pty answers neither TIOCMGET nor TIOCGICOUNT: the ticks do not ask it at every sample, and
// a device that can tell its lines after all is seen within a second.
TEST_F(ProgramFreshnessTest, ADeviceThatCannotTellItsLinesIsAskedOnceASecond) {
    modem->lines.reset();
    modem->count.reset();
    tick();
    const long lines = callsOf("tiocmget");
    const long counts = callsOf("tiocgicount");
    for (int i = 0; i < 17; ++i) tick();  // 952 ms
    EXPECT_EQ(callsOf("tiocmget"), lines);
    EXPECT_EQ(callsOf("tiocgicount"), counts);
    EXPECT_EQ(driver().GetPortCondition(kCom1), PortCondition::LinesUnknown);

    modem->lines = host::kLineDcd;
    modem->count = host::TrafficCount{};
    tick();
    EXPECT_EQ(tick() & 0xF0, 0x80);
    EXPECT_EQ(callsOf("tiocmget") - lines, 2);
    EXPECT_EQ(driver().GetPortCondition(kCom1), PortCondition::Ok);
}

TEST_F(ProgramFreshnessTest, TheRegisterViewFollowsTheKernelsTableOnTheSlowClock) {
    io.files["/sys/class/tty/ttyFAKE0/type"] = "4";
    io.files["/sys/class/tty/ttyFAKE0/port"] = "0x3F8";
    io.files["/sys/class/tty/ttyFAKE0/irq"] = "4";
    driver().poll();
    EXPECT_EQ(tick(), 0x30);
    io.files["/sys/class/tty/ttyFAKE0/port"] = "0x3A0";  // setserial moved the port
    for (int i = 0; i < 100; ++i) tick();
    EXPECT_EQ(hardware().inp(0x3A6), 0xFF);
    now += 10000;
    driver().poll();
    io.fileReads.clear();
    EXPECT_EQ(hardware().inp(0x3A6) & 0xF0, 0x30);
    // Ports the kernel knows nothing of (no device) are not looked for again on the slow clock.
    for (const std::string& path : io.fileReads) {
        EXPECT_NE(path.find("ttyFAKE0"), std::string::npos) << path;
    }
    EXPECT_FALSE(io.fileReads.empty());
}

TEST_F(ProgramFreshnessTest, LinesKeptFromAWatchAreNotTakenForTheWatchOpenedAfter) {
    tick();
    now += 1000;  // a watch is opened at most once a second
    tick();
    const long opens = io.opensOf(kModem);
    io.hangUp(kModem);  // the kernel hangs the watch up; the device stays
    modem->lines = host::kLineDcd;
    now += 1;
    DCB dcb;
    driver().GetCommState(kCom1, dcb);  // fails on the old watch, which is opened again
    ASSERT_GT(io.opensOf(kModem), opens);
    EXPECT_EQ(hardware().inp(kMsr) & 0xF0, 0x80);
}

}  // namespace
}  // namespace lg
