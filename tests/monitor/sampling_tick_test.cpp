#include "monitor/sampling_tick.h"

#include <gtest/gtest.h>

#include "platform/uart_registers.h"
#include "spy/call_bytes.h"
#include "spy/comm_spy.h"
#include "spy/comm_traffic.h"
#include "support/fake_platform.h"
#include "support/memory_profile.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::FakePlatform;

constexpr std::uint16_t kMsrAddress = 0x3F8 + uart::kMsr;
constexpr std::uint16_t kMcrAddress = 0x3F8 + uart::kMcr;
constexpr std::uint8_t kCts = uart::kMsrCts, kDsr = uart::kMsrDsr, kRi = uart::kMsrRi,
                       kDcd = uart::kMsrDcd;

// Stands for the main window: counts paints and, like every full paint, adds to repaintCount;
// hands the comm notifications it is sent to the tick, as the main window does.
class MainWindowStandIn : public WindowProc {
  public:
    explicit MainWindowStandIn(SharedRecord& shared) : shared_(shared) {}
    int paints = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notifications;
    MonitorTick* tick = nullptr;
    LRESULT WndProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) {
            ++paints;
            ++shared_.state.repaintCount;
        }
        if (message == WM_COMMNOTIFY) {
            notifications.emplace_back(wParam, lParam);
            if (tick) tick->OnCommNotify(wParam, lParam);
        }
        return 0;
    }

  private:
    SharedRecord& shared_;
};

class Host : public TickHost {
  public:
    HWND window = 0;
    int refreshes = 0;
    std::vector<WPARAM> endSessions;
    HWND MainWindow() override { return window; }
    void RefreshTexts() override { ++refreshes; }
    bool EndSessionFromTimer(WPARAM timerId) override {
        endSessions.push_back(timerId);
        return true;
    }
};

class TickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fp.system.programDirectory = dir.path();
        CreateWindowSpec spec;
        spec.style = WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE;
        host.window = fp.windows.system.CreateWindow(spec, &painter);
        painter.tick = &tick;
        PortSettings& s = shared.settings;
        s.TimerInterval = 2;
        s.SmartUpdate = 1;
        s.NewOrientation = 3;
        s.RDTDSpeedUpdate = 5;
        s.AutoDelay = 60;
        s.DCDInterval = 30;
        s.CDAutoExitDelay = 30;
        shared.state.PortNumber = 1;
        fp.driver.port(0).heldByOther = true;
        lines(0);
    }
    // The modem-status lines as the UART and the driver's copy show them.
    void lines(std::uint8_t msr) {
        fp.hardware.registers[kMsrAddress] = msr;
        fp.driver.setMsr(0, msr);
    }
    void at(std::uint32_t ms) {
        fp.clock.tick = ms;
        tick.OnTimer(kSampleTimer);
    }

    test::MemoryProfile profile;
    FakePlatform fp{profile};
    test::TempDir dir;
    SharedRecord shared;
    CommSpy spy{fp.code, shared};
    CallLog log{fp.system, fp.clock, fp.files};
    MainWindowStandIn painter{shared};
    Host host;
    MonitorTick tick{fp.platform, shared, spy, log, host};
};

TEST_F(TickTest, LampsFollowTheModemStatusCopy) {
    lines(kCts | kDsr | kDcd);
    fp.hardware.registers[kMsrAddress] = kRi;  // RI always comes from the UART itself
    at(500);
    const auto& lamp = shared.lamps.serial;
    EXPECT_TRUE(lamp[kCTS]);
    EXPECT_TRUE(lamp[kDSR]);
    EXPECT_TRUE(lamp[kDCD]);
    EXPECT_TRUE(lamp[kRI]);
}

TEST_F(TickTest, WithoutDriverCopyTheUartIsRead) {
    fp.driver.port(0).heldByOther = false;
    fp.hardware.registers[kMsrAddress] = kDcd | kCts;
    at(500);
    EXPECT_TRUE(shared.lamps.serial[kDCD]);
    EXPECT_TRUE(shared.lamps.serial[kCTS]);
}

TEST_F(TickTest, RingSoundOncePerRisingEdge) {
    shared.settings.RIPlaySound = 1;
    shared.settings.RISound = "ring.wav";
    for (std::uint32_t t : {500u, 1000u, 1500u}) {
        lines(kRi);
        at(t);
    }
    lines(0);
    at(2000);
    lines(kRi);
    at(2500);
    EXPECT_EQ(fp.sound.played, (std::vector<std::string>{"ring.wav", "ring.wav"}));
}

TEST_F(TickTest, ChangeOfThePortConditionRefreshesTheTextsOnce) {
    at(500);
    int refreshes = host.refreshes;
    int paints = painter.paints;
    fp.driver.port(0).condition = PortCondition::NoDevice;
    shared.state.repaintCount = 5;
    at(1000);
    EXPECT_EQ(shared.state.portCondition, PortCondition::NoDevice);
    EXPECT_EQ(host.refreshes, refreshes + 1);
    EXPECT_EQ(painter.paints, paints + 1);  // the panel's status line shows it too
    at(1500);
    EXPECT_EQ(host.refreshes, refreshes + 1);
    fp.driver.port(0).condition = PortCondition::Ok;
    at(2000);
    EXPECT_EQ(shared.state.portCondition, PortCondition::Ok);
    EXPECT_EQ(host.refreshes, refreshes + 2);
}

TEST_F(TickTest, UnknownLayoutRepaintsOnLampChangesAsLayoutOne) {
    shared.settings.NewOrientation = 7;
    at(500);
    at(1000);
    at(1500);
    int paints = painter.paints;
    at(2000);
    EXPECT_EQ(painter.paints, paints);  // nothing changed
    lines(kDcd);
    at(2500);
    EXPECT_EQ(painter.paints, paints + 1);
}

TEST_F(TickTest, NoPortReadsNothing) {
    shared.state.PortNumber = 0;
    at(500);
    EXPECT_TRUE(fp.hardware.reads.empty());
}

TEST_F(TickTest, IntervalZeroTakesNoSampleButHonoursUpdateNow) {
    shared.settings.TimerInterval = 0;
    lines(kDcd);
    at(500);
    EXPECT_FALSE(shared.lamps.serial[kDCD]);
    shared.state.updateNow = true;
    at(600);
    EXPECT_TRUE(shared.lamps.serial[kDCD]);
    EXPECT_FALSE(shared.state.updateNow);
}

TEST_F(TickTest, ModemControlLinesRepaintOnlyInModemLayouts) {
    struct Case {
        std::int16_t layout;
        bool repaints;
    };
    for (Case c : {Case{3, false}, Case{1, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE(c.layout);
        shared.settings.NewOrientation = c.layout;
        fp.hardware.registers[kMcrAddress] = 0;
        at(500);
        at(1000);
        at(1500);  // two paints after the last change, then quiet
        int before = painter.paints;
        at(2000);
        EXPECT_EQ(painter.paints, before);
        fp.hardware.registers[kMcrAddress] = uart::kMcrDtr | uart::kMcrRts;
        at(2500);
        EXPECT_EQ(painter.paints > before, c.repaints);
        shared.state.repaintCount = 0;
        painter.paints = 0;
        shared.lamps.clearAll();
    }
}

TEST_F(TickTest, RatesAreMeasuredOnWholeMultiplesOfThePeriod) {
    // The tick runs every 500 ms; measurements happen in ticks whose whole seconds are a
    // multiple of 5, at most once a second, also across the wrap of the tick count.
    std::vector<std::uint32_t> measured;
    std::uint32_t start = 0xFFFFFFFFu - 12'000;
    shared.state.lastSpeedTick = start - 2000;  // as set-up leaves it
    for (std::uint32_t t = start; t != start + 24'000; t += 500) {
        shared.spy.receivedCount = 10;
        at(t);
        if (shared.spy.receivedCount == 0) measured.push_back(t);
    }
    ASSERT_FALSE(measured.empty());
    for (std::size_t i = 0; i < measured.size(); ++i) {
        EXPECT_EQ((measured[i] / 1000) % 5, 0u) << measured[i];
        if (i > 0) {
            EXPECT_GT(static_cast<std::int32_t>(measured[i] - measured[i - 1]), 1000);
        }
    }
    EXPECT_GE(measured.size(), 4u);
}

TEST_F(TickTest, ARateMeasurementRepaintsOnlyWhenARateChanged) {
    struct Period {
        std::int64_t received;
        std::int64_t sent;
        int paints;
        const char* why;
    };
    const Period periods[] = {
        {0, 0, 0, "no traffic before or now"},
        {10, 0, 2, "a rate appears"},
        {10, 0, 0, "the same rate again"},
        {10, 7, 2, "the other rate appears"},
        {0, 0, 2, "the rates go"},
        {0, 0, 0, "still none"},
    };
    std::uint32_t t = 4500;
    auto period = [&](std::int64_t received, std::int64_t sent) {
        // Ten ticks of 500 ms, the first on a multiple of 5 s: the measurement and the paints
        // it asks for.
        for (int i = 0; i < 10; ++i) {
            if (i == 0) {
                shared.spy.receivedCount = received;
                shared.spy.sentCount = sent;
            }
            t += 500;
            at(t);
        }
    };
    period(0, 0);  // the first paints of the panel
    for (const Period& p : periods) {
        painter.paints = 0;
        const int refreshes = host.refreshes;
        period(p.received, p.sent);
        EXPECT_EQ(painter.paints, p.paints) << p.why;
        EXPECT_EQ(host.refreshes, refreshes + 1)
            << p.why << ": the title follows every measurement";
    }
}

TEST_F(TickTest, OnTopWhileActive) {
    shared.settings.OnTop = 2;
    fp.driver.port(0).events = EV_RXCHAR;
    at(1000);
    EXPECT_TRUE(shared.state.activityOnTop);
    at(60'000);
    EXPECT_TRUE(shared.state.activityOnTop);
    at(61'001);
    EXPECT_FALSE(shared.state.activityOnTop);
}

TEST_F(TickTest, AutomaticExitAfterCarrierLossAndCancelledByCarrier) {
    shared.settings.CDAutoExit = 1;
    lines(kDcd);
    at(1000);
    lines(0);
    at(2000);
    at(31'000);
    lines(kDcd);  // carrier back before the delay ran out
    at(31'500);
    at(40'000);
    EXPECT_TRUE(host.endSessions.empty());
    lines(0);
    at(41'000);
    at(71'000);
    EXPECT_TRUE(host.endSessions.empty());
    at(71'500);
    EXPECT_EQ(host.endSessions, std::vector<WPARAM>{kSampleTimer});
}

TEST_F(TickTest, CarrierEdgeClearsCallCountersAndRearmsCaptures) {
    shared.settings.SpyConnectInTitle = 1;
    shared.settings.DialNumber = 1;
    shared.spy.sentThisCall = 5;
    lines(kDcd);
    at(1000);
    EXPECT_EQ(shared.spy.sentThisCall, 0);
    EXPECT_EQ(shared.state.connectTick, 1000u);
    shared.spy.connectText = "14400/ARQ";
    shared.lamps.serial[kARQ] = true;
    lines(0);
    at(2000);
    EXPECT_TRUE(shared.spy.connectText.empty());
    EXPECT_FALSE(shared.lamps.serial[kARQ]);
    EXPECT_TRUE(shared.state.connectArmed);
    EXPECT_TRUE(shared.state.dialArmed);
}

// The bytes of a call: the line's counts between the carrier's edges, taken at the edges where
// the driver follows the carrier, else at the samples that see them; where the driver counts
// nothing, the bytes of the programs' calls.
struct CallBytesCase {
    const char* name;
    bool driverFollowsTheCarrier;
    bool driverCounts;
    std::int64_t received;
    std::int64_t sent;
};

class CallBytesTickTest : public TickTest, public ::testing::WithParamInterface<CallBytesCase> {};

TEST_P(CallBytesTickTest, CountWhatTheLineCarriedBetweenTheEdges) {
    const CallBytesCase& c = GetParam();
    test::FakeCommDriver::Port& port = fp.driver.port(0);
    auto totals = [&](std::uint32_t received, std::uint32_t sent) {
        if (c.driverCounts) port.totals = CommTotals{received, sent, 4};
    };
    // The carrier came at 900 with the line's counts at 1100/550; the sample sees it at 1000.
    if (c.driverFollowsTheCarrier) port.carrierEdges.rise = {7, {1100, 550, 4}};
    totals(1130, 560);
    lines(kDcd);
    at(1000);
    // A program reads 13 bytes during the call.
    const std::uint8_t reply[13] = {};
    NoteRead(shared, 0, reply, 13, 13);
    totals(1300, 600);
    at(1500);
    // The carrier went at 1900, at 1500/600; the sample sees it at 2000.
    if (c.driverFollowsTheCarrier) port.carrierEdges.fall = {8, {1500, 600, 4}};
    totals(1520, 610);
    lines(0);
    at(2000);
    EXPECT_EQ(shared.spy.receivedThisCall, c.received);
    EXPECT_EQ(shared.spy.sentThisCall, c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CallBytesTickTest,
    ::testing::Values(CallBytesCase{"CountsAtTheDriversEdges", true, true, 400, 50},
                      CallBytesCase{"CountsAtTheSamples", false, true, 390, 50},
                      CallBytesCase{"TheProgramsCallsWithoutCounts", false, false, 13, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TickTest, CallBytesGoOnOverCountsThatStartAnewAndStartAgainAtAReset) {
    test::FakeCommDriver::Port& port = fp.driver.port(0);
    port.totals = CommTotals{1130, 560, 4};
    lines(kDcd);
    at(1000);
    port.totals = CommTotals{1300, 600, 4};
    at(1500);
    EXPECT_EQ(shared.spy.receivedThisCall, 170);
    port.totals = CommTotals{10, 5, 5};  // the device was opened afresh
    at(2000);
    EXPECT_EQ(shared.spy.receivedThisCall, 170) << "what was counted stays";
    port.totals = CommTotals{110, 25, 5};
    at(2500);
    EXPECT_EQ(shared.spy.receivedThisCall, 270);
    EXPECT_EQ(shared.spy.sentThisCall, 60);
    // The Loggings dialog's Reset.
    RestartCallBytes(fp.comm, 0, shared.spy);
    EXPECT_EQ(shared.spy.receivedThisCall, 0);
    port.totals = CommTotals{150, 30, 5};
    lines(0);
    at(3000);
    EXPECT_EQ(shared.spy.receivedThisCall, 40);
    EXPECT_EQ(shared.spy.sentThisCall, 5);
    // Counts end with the call: a later sample changes nothing.
    port.totals = CommTotals{999, 999, 5};
    at(3500);
    EXPECT_EQ(shared.spy.receivedThisCall, 40);
}

TEST_F(TickTest, ConnectCaptureEndsFiveSecondsAfterCarrier) {
    shared.settings.SpyConnectInDisplay = 1;
    shared.state.connectArmed = true;
    at(500);
    EXPECT_TRUE(shared.state.connectHook);
    lines(kDcd);
    at(1000);
    at(6000);
    EXPECT_TRUE(shared.state.connectHook);
    at(6500);
    EXPECT_FALSE(shared.state.connectHook);
    EXPECT_FALSE(shared.state.connectArmed);
}

TEST_F(TickTest, ParallelPortReadsItsThreeRegisters) {
    shared.state.PortNumber = 129;
    shared.state.LptBaseTable[0] = 0x378;
    fp.hardware.registers[0x378] = 0x81;
    fp.hardware.registers[0x379] = 0x80;
    fp.hardware.registers[0x37A] = 0x01;
    at(500);
    const auto& lamp = shared.lamps.parallel;
    EXPECT_TRUE(lamp[0]);
    EXPECT_TRUE(lamp[7]);
    EXPECT_FALSE(lamp[1]);
    EXPECT_TRUE(lamp[15]);
    EXPECT_TRUE(lamp[16]);
    EXPECT_FALSE(lamp[23]);

    fp.hardware.reads.clear();
    shared.state.LptBaseTable[0] = 0;  // no base address: nothing to read
    at(1000);
    EXPECT_TRUE(fp.hardware.reads.empty());
}

TEST_F(TickTest, NotificationLightsAndTimerTwoClears) {
    shared.settings.HighSpeed = 1;
    at(500);
    ASSERT_TRUE(shared.state.notifyGranted);
    tick.OnCommNotify(0, CN_RECEIVE);
    EXPECT_TRUE(shared.lamps.serial[kRD]);
    EXPECT_FALSE(shared.lamps.serial[kTD]);
    tick.OnCommNotify(1, CN_TRANSMIT);  // another port's notification
    EXPECT_FALSE(shared.lamps.serial[kTD]);
    tick.OnTimer(kNotifyTimer);
    EXPECT_TRUE(shared.lamps.serial[kRD]) << "the clearing notification is posted, not sent";
    EXPECT_EQ(fp.windows.system.postedCount(), 1u);
    fp.windows.system.runUntilIdle();
    using Notification = std::pair<WPARAM, LPARAM>;
    EXPECT_EQ(painter.notifications, (std::vector<Notification>{{0, 0}}));
    EXPECT_FALSE(shared.lamps.serial[kRD]);
}

}  // namespace
}  // namespace lg
