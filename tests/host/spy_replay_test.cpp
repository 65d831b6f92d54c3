// Other programs' traffic on the host machine reaching the comm spy: the transfers of programs
// started through lineglow-spy (from their ring) and the kernel's counts of everyone else's
// bytes go through the spy's own interceptors, which count and capture them only while the
// program has them installed. The device itself is never read or written for them.
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "host_fixture.h"
#include "monitor/shared_record.h"
#include "platform/comm_api.h"
#include "platform/core/system_code_space.h"
#include "platform/host/spy_replay/spy_replay.h"
#include "spy/comm_spy.h"
#include "spyshim/spy_handshake.h"
#include "spyshim/spy_ring.h"
#include "support/test_loop.h"

namespace lg {
namespace {

namespace ring = spyring;

constexpr const char* kModemPath = "/dev/ttyFAKE0";
const std::uint64_t kModemDevice = makedev(188, 0);
constexpr std::int16_t kCom1 = 0;

class SpyReplayTest : public test::HostFixture {
  protected:
    void SetUp() override {
        watch = loop();
        modem = &attach("COM1", kModemPath);
        modem->deviceNumber = kModemDevice;
        modem->count = host::TrafficCount{};
        other = &attach("COM2", "/dev/ttyFAKE1");
        other->deviceNumber = makedev(188, 1);
        other->count = host::TrafficCount{};
        shared.state.PortNumber = 1;
        api = std::make_unique<CommApi>(driver(), code);
        spy = std::make_unique<CommSpy>(code, shared);
        host::SpyReplay::Options options;
        chmod(rings.path().c_str(), 0700);  // a runtime folder: the user's alone
        options.ringDirectory = rings.path();
        options.programName = [](std::uint32_t) { return std::string("picocom"); };
        options.nowMs = [this] { return now; };
        options.listening = [this] { return listening; };
        replay = std::make_unique<host::SpyReplay>(driver(), *api, options);
        driver().ports().device(host::PortId{host::PortKind::Serial, 1}).queryFd();  // watched
    }
    void TearDown() override {
        if (ringMap) munmap(ringMap, ring::kRingSize);
        replay.reset();  // before the loop it may use
    }

    // Polls as the platform's loop does, 20 ms apart.
    void pollFor(std::uint64_t ms) {
        for (std::uint64_t t = 0; t < ms; t += 20) {
            replay->poll();
            now += 20;
        }
        replay->poll();
    }
    // A spied program's transfer, as the preloaded library hands it on.
    void spied(ring::RecordKind kind, const std::string& bytes) {
        if (!ringMap) {
            replay->poll();  // the ring is made once the device is watched
            ring::FetchResult fetched = ring::FetchRing(ringPath().c_str(), kModemDevice,
                                                        static_cast<std::uint32_t>(geteuid()));
            ASSERT_EQ(fetched.outcome, ring::Fetched::Ring) << fetched.problem;
            ringMap = fetched.ring;
        }
        ASSERT_TRUE(ring::AppendRecord(ringMap, kind, 4242, bytes.data(),
                                       static_cast<std::uint32_t>(bytes.size())));
        // As the preloaded library does: the reader that sleeps is woken.
        if (ring::TakeWake(*static_cast<ring::RingHeader*>(ringMap)))
            ring::WakeReader(ringPath().c_str());
    }
    std::string ringPath() const { return rings.file("lineglow-spy-188.0"); }
    void armCaptures() {
        shared.settings.SpyConnectInDisplay = 1;
        shared.settings.DialNumber = 1;
        shared.state.connectArmed = true;
        shared.state.dialArmed = true;
        shared.state.connectHook = spy->InstallRead();
        shared.state.dialHook = spy->InstallRead();
    }
    void armCounting() {
        shared.state.countHook = spy->InstallRead();
        spy->InstallWrite();
        shared.state.writeHook = true;
    }
    bool deviceTouched() const {
        for (const std::string& call : io.callsOn(kModemPath)) {
            if (call == "read" || call == "write") return true;
        }
        return !modem->output.empty();
    }

    // The loop the driver's descriptor watch belongs to; none for most tests, which poll.
    virtual test::TestLoop* loop() { return nullptr; }

    test::FakeDevice* modem = nullptr;
    test::FakeDevice* other = nullptr;  // on COM2
    test::TempDir rings;
    SystemCodeSpace code;
    SharedRecord shared;
    std::unique_ptr<CommApi> api;
    std::unique_ptr<CommSpy> spy;
    std::unique_ptr<host::SpyReplay> replay;
    void* ringMap = nullptr;
    bool listening = true;  // the comm spy has an interception installed
};

TEST_F(SpyReplayTest, ASpiedProgramsDialAndConnectAreCapturedAndCounted) {
    armCaptures();
    armCounting();
    spied(ring::kWrite, "ATDT5551234\r");
    spied(ring::kRead, "ATDT5551234\r");
    pollFor(0);
    EXPECT_EQ(shared.spy.dialString, "5551234");
    EXPECT_FALSE(shared.state.dialArmed);
    EXPECT_EQ(shared.spy.sentCount, 12);
    EXPECT_EQ(shared.spy.receivedCount, 12);

    shared.lamps.serial[kDCD] = true;
    spied(ring::kRead, "\r\nCONNECT 14400/ARQ\r\n");
    pollFor(0);
    EXPECT_EQ(shared.spy.connectText, "14400/ARQ");
    EXPECT_TRUE(shared.lamps.serial[kARQ]);
    EXPECT_EQ(shared.spy.receivedThisCall, 21);

    EXPECT_FALSE(deviceTouched());
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "lineglow: seeing the traffic of picocom (process 4242) on /dev/ttyFAKE0 "
                         "through lineglow-spy"}));
}

TEST_F(SpyReplayTest, OnlyInstalledInterceptionsSeeTheTraffic) {
    spied(ring::kRead, "CONNECT 9600\r\n");
    spied(ring::kWrite, "abc");
    pollFor(0);
    EXPECT_EQ(shared.spy.receivedCount, 0);
    EXPECT_EQ(shared.spy.sentCount, 0);

    armCounting();
    spied(ring::kRead, "12345");
    spied(ring::kWrite, "abc");
    pollFor(0);
    EXPECT_EQ(shared.spy.receivedCount, 5);
    EXPECT_EQ(shared.spy.sentCount, 3);

    spy->ReleaseAll();
    spied(ring::kRead, "more");
    pollFor(0);
    EXPECT_EQ(shared.spy.receivedCount, 5);
    EXPECT_EQ(spy->readRecord().useCount, 0);
    EXPECT_EQ(
        code.ReadByte(api->readCommEntry().selector, api->readCommEntry().offset) == kFarJumpOpcode,
        false);
}

TEST_F(SpyReplayTest, KernelCountsAddTheUnspiedProgramsOnceEach) {
    armCounting();
    pollFor(100);
    // An unspied program receives 100 bytes and sends 40; a spied one receives 20 more, which
    // the kernel counts as well.
    modem->count->rx += 100;
    modem->count->tx += 40;
    pollFor(100);
    spied(ring::kRead, std::string(20, 'r'));
    modem->count->rx += 20;
    pollFor(1000);
    EXPECT_EQ(shared.spy.receivedCount, 120);
    EXPECT_EQ(shared.spy.sentCount, 40);
    EXPECT_FALSE(deviceTouched());
}

TEST_F(SpyReplayTest, ADeviceWithoutKernelCountsIsSeenThroughTheSpyAlone) {
    modem->count.reset();
    armCounting();
    const std::uint16_t both = EV_RXCHAR | EV_TXEMPTY;
    driver().GetCommEventMask(kCom1, both);
    pollFor(1000);
    EXPECT_EQ(driver().GetCommEventMask(kCom1, both), 0);

    spied(ring::kRead, std::string(ring::kLargestPayload, 'd'));  // bulk data: counted only
    pollFor(1000);
    EXPECT_EQ(shared.spy.receivedCount, static_cast<std::int32_t>(ring::kLargestPayload));
    EXPECT_EQ(driver().GetCommEventMask(kCom1, both), EV_RXCHAR);  // RD lights for it
    spied(ring::kWrite, "x");
    pollFor(0);
    EXPECT_EQ(driver().GetCommEventMask(kCom1, both), EV_TXEMPTY);
}

TEST_F(SpyReplayTest, TrafficOnAnotherPortIsNotTheWatchedPorts) {
    driver().ports().device(host::PortId{host::PortKind::Serial, 2}).queryFd();
    armCounting();
    pollFor(100);
    other->count->rx += 50;
    pollFor(1000);
    EXPECT_EQ(shared.spy.receivedCount, 0);
    EXPECT_TRUE(std::filesystem::exists(rings.file("lineglow-spy-188.1")));
}

TEST_F(SpyReplayTest, TheRingGoesWithTheWatchAndWithTheReplay) {
    pollFor(0);
    EXPECT_TRUE(std::filesystem::exists(ringPath()));
    io.unplug(kModemPath);
    driver().GetCommEventMask(kCom1, EV_RXCHAR);  // the watch notices and closes
    pollFor(0);
    EXPECT_FALSE(std::filesystem::exists(ringPath()));

    io.plugIn(kModemPath);
    now += 2000;
    driver().poll();  // opens the watch again
    pollFor(0);
    EXPECT_TRUE(std::filesystem::exists(ringPath()));
    replay.reset();
    EXPECT_FALSE(std::filesystem::exists(ringPath()));
}

TEST_F(SpyReplayTest, SpiedTrafficLightsTheLampsAtOnceFirstBytesOnly) {
    std::vector<LPARAM> reports;
    driver().setNotificationPoster([&](HWND, UINT message, WPARAM, LPARAM report) {
        if (message == WM_COMMLINES) reports.push_back(report >> kCommLinesTrafficShift);
        return true;
    });
    constexpr HWND kWindow = 7;
    driver().WatchCommLines(kCom1, kWindow);  // at a sample
    spied(ring::kWrite, "ATDT5551234\r");
    pollFor(0);
    spied(ring::kWrite, "more");
    pollFor(0);
    EXPECT_EQ(reports, std::vector<LPARAM>{CN_TRANSMIT}) << "the first bytes sent, once";
    spied(ring::kRead, "OK\r\n");
    pollFor(0);
    EXPECT_EQ(reports, (std::vector<LPARAM>{CN_TRANSMIT, CN_RECEIVE}));
    driver().WatchCommLines(kCom1, kWindow);  // the next sample
    spied(ring::kWrite, "x");
    pollFor(0);
    EXPECT_EQ(reports.size(), 3u);
    driver().WatchCommLines(kCom1, 0);
    spied(ring::kWrite, "y");
    pollFor(0);
    EXPECT_EQ(reports.size(), 3u) << "nobody watches the lines";
}

// With the platform's loop: records reach the spy as they come, with no poll.
class SpyReplayWithLoopTest : public SpyReplayTest {
  protected:
    test::TestLoop* loop() override { return &testLoop; }
    test::TestLoop testLoop;
};

TEST_F(SpyReplayWithLoopTest, RecordsReachTheSpyAsTheyComeWithoutAPoll) {
    armCounting();
    pollFor(0);  // the ring is made
    for (int burst = 1; burst <= 3; ++burst) {
        spied(ring::kRead, "12345");
        ASSERT_TRUE(testLoop.runUntil([&] { return shared.spy.receivedCount == 5 * burst; }))
            << "burst " << burst;
        // Between bursts the ring's reader goes back to sleep: a quiet ring wakes nobody.
        ASSERT_TRUE(testLoop.runUntil([&] {
            auto* header = static_cast<ring::RingHeader*>(ringMap);
            return header->readerAsleep.load() == 1;
        }));
    }
    EXPECT_EQ(shared.spy.sentCount, 0);
    const std::size_t wakes = testLoop.wakes();
    testLoop.runFor(100);
    EXPECT_EQ(testLoop.wakes(), wakes) << "nothing came: the loop slept";
}

TEST_F(SpyReplayWithLoopTest, WhatCameBeforeTheSpyListensWaitsForItAndLightsTheLampsAtOnce) {
    std::vector<LPARAM> reports;
    driver().setNotificationPoster([&](HWND, UINT message, WPARAM, LPARAM report) {
        if (message == WM_COMMLINES) reports.push_back(report >> kCommLinesTrafficShift);
        return true;
    });
    driver().WatchCommLines(kCom1, 7);
    listening = false;
    pollFor(0);
    spied(ring::kRead, "ATDT5551234\r");
    ASSERT_TRUE(testLoop.runUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports, std::vector<LPARAM>{CN_RECEIVE});
    // The program installs its interceptions (which makes the platform poll at once): the
    // dial command is still there for them.
    armCaptures();
    listening = true;
    pollFor(0);
    EXPECT_EQ(shared.spy.dialString, "5551234");
}

}  // namespace
}  // namespace lg
