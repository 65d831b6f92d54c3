// The host's line watch: WM_COMMLINES as soon as CTS, DSR, DCD or RI change, from a thread that
// waits in TIOCMIWAIT (ended cleanly with the watch), from the emulated modem's own word on a
// pty (with the first traffic each way after each call), and nothing where the device cannot
// wait (a plain pty): the samples alone show its lines then. On a real tty the first bytes in
// after each call are told from the watch descriptor's readiness.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "host_fixture.h"
#include "platform/comm.h"
#include "platform/modem_pty/modem_control.h"
#include "platform/modem_pty/modem_line_io.h"
#include "platform/modem_pty/modem_pty.h"
#include "support/pty_pair.h"
#include "support/test_loop.h"

namespace lg {
namespace {

constexpr const char* kModem = "/dev/ttyFAKE0";
constexpr std::int16_t kCom1 = 0;
constexpr HWND kWindow = 7;
constexpr LPARAM kReceived = CN_RECEIVE << kCommLinesTrafficShift;
constexpr LPARAM kSent = CN_TRANSMIT << kCommLinesTrafficShift;

struct Posted {
    UINT message;
    WPARAM id;
    LPARAM report;
};

// A kernel whose serial device waits for its lines as a UART's driver does: the wait blocks in
// a real system call (a pipe's read), so that only the watch's signal can end it.
class WaitingTtyIo : public test::FakeTtyIo {
  public:
    static constexpr int kOwnFd = 9000;
    WaitingTtyIo() { (void)!::pipe(pipe_); }
    ~WaitingTtyIo() override {
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    void change(int lines) {
        lines_ = lines;
        (void)!::write(pipe_[1], "x", 1);
    }
    std::atomic<int> waitError{0};  // what the wait answers instead of waiting
    std::atomic<bool> ownClosed{false};

    int duplicate(int) override { return kOwnFd; }
    void close(int fd) override {
        if (fd == kOwnFd) {
            ownClosed = true;
        } else {
            FakeTtyIo::close(fd);
        }
    }
    int tiocmiwait(int fd) override {
        if (fd != kOwnFd) return -EBADF;
        if (waitError != 0) return waitError;
        char byte;
        return ::read(pipe_[0], &byte, 1) == 1 ? 0 : -errno;
    }
    int tiocmget(int fd, int& lines) override {
        if (fd != kOwnFd) return FakeTtyIo::tiocmget(fd, lines);
        lines = lines_;
        return 0;
    }
    // Asked on the thread: answered without the fake's records, which the loop's thread keeps.
    int tiocgicount(int fd, host::TrafficCount& count) override {
        if (fd != kOwnFd) return FakeTtyIo::tiocgicount(fd, count);
        return -ENOTTY;
    }

  private:
    int pipe_[2] = {-1, -1};
    std::atomic<int> lines_{0};
};

// The driver of a host whose loop is the test's.
struct Host {
    explicit Host(host::TtyIo& io, std::vector<std::pair<host::PortId, std::string>> devices) {
        host::HostPortOptions options;
        options.io = &io;
        options.lockDirectory = locks.path();
        options.notes = [](const std::string&) {};
        options.watch = &loop;
        options.devices = std::move(devices);
        driver = std::make_unique<HostCommDriver>(profile, test::kSystemIni, std::move(options));
        driver->setNotificationPoster([this](HWND, UINT message, WPARAM id, LPARAM report) {
            posted.push_back({message, id, report});
            return true;
        });
    }
    test::TestLoop loop;
    test::FakeProfile profile;
    test::TempDir locks;
    std::unique_ptr<HostCommDriver> driver;
    std::vector<Posted> posted;
};

host::PortId Com1() {
    return {host::PortKind::Serial, 1};
}

TEST(LineWatchThread, EachChangeIsPostedInOrderAndTheWatchEndsCleanly) {
    WaitingTtyIo io;
    io.add(kModem).lines = host::kLineCts;
    Host host(io, {{Com1(), kModem}});
    ASSERT_TRUE(host.driver->WatchCommLines(kCom1, kWindow));

    io.change(host::kLineCts | host::kLineDcd);
    ASSERT_TRUE(host.loop.runUntil([&] { return host.posted.size() == 1; }));
    io.change(host::kLineCts | host::kLineDcd | host::kLineRi);
    ASSERT_TRUE(host.loop.runUntil([&] { return host.posted.size() == 2; }));
    io.change(host::kLineCts | host::kLineDcd | host::kLineRi | host::kLineDtr);  // no line of ours
    host.loop.runFor(30);
    io.change(host::kLineDsr);
    ASSERT_TRUE(host.loop.runUntil([&] { return host.posted.size() >= 3; }));
    host.loop.runFor(50);
    ASSERT_EQ(host.posted.size(), 3u) << "a change of DTR alone is none of the watch's";
    const LPARAM expected[] = {0x10 | 0x80, 0x10 | 0x80 | 0x40, 0x20};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(host.posted[i].message, WM_COMMLINES);
        EXPECT_EQ(host.posted[i].id, static_cast<WPARAM>(kCom1));
        EXPECT_EQ(host.posted[i].report, expected[i]) << i;
    }
    EXPECT_TRUE(host.driver->WatchCommLines(kCom1, kWindow)) << "asked again: the same thread";

    // Window 0 ends the watch: the blocked wait is interrupted and its descriptor closed.
    EXPECT_TRUE(host.driver->WatchCommLines(kCom1, 0));
    EXPECT_TRUE(io.ownClosed);
    EXPECT_FALSE(host.loop.watching(WaitingTtyIo::kOwnFd));
    EXPECT_EQ(host.loop.watched(), 0u) << "nothing left for the loop to wake for";
    io.change(host::kLineCts);
    host.loop.runFor(30);
    EXPECT_EQ(host.posted.size(), 3u);
}

TEST(LineWatchThread, ADeviceThatCannotWaitFallsBackToTheSamples) {
    struct Case {
        const char* name;
        int error;
    };
    const Case cases[] = {
        {"pty", -EINVAL},
        {"no tty ioctl", -ENOTTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaitingTtyIo io;
        io.add(kModem).lines = host::kLineCts;
        io.waitError = c.error;
        Host host(io, {{Com1(), kModem}});
        host.driver->WatchCommLines(kCom1, kWindow);
        EXPECT_TRUE(
            host.loop.runUntil([&] { return !host.driver->WatchCommLines(kCom1, kWindow); }, 2000))
            << "the failed wait is told, and not tried again for the same device";
        EXPECT_TRUE(host.posted.empty());
    }
}

// A UART's driver that counts its bytes: the counts at a change of the carrier are read by the
// watch's thread as its wait returns, not those of some later sample.
class CountingTtyIo : public WaitingTtyIo {
  public:
    std::atomic<std::uint32_t> rx{0};
    std::atomic<std::uint32_t> tx{0};
    int tiocgicount(int fd, host::TrafficCount& count) override {
        if (fd != kOwnFd) return FakeTtyIo::tiocgicount(fd, count);
        count = {rx, tx};
        return 0;
    }
};

TEST(LineWatchThread, TheCountsAtTheCarriersEdgesAreThoseOfTheChange) {
    CountingTtyIo io;
    io.add(kModem).lines = host::kLineCts;
    Host host(io, {{Com1(), kModem}});
    ASSERT_TRUE(host.driver->WatchCommLines(kCom1, kWindow));
    EXPECT_EQ(host.driver->GetCarrierEdges(kCom1).rise.number, 0u) << "no change seen yet";

    io.rx = 100;
    io.tx = 40;
    io.change(host::kLineCts | host::kLineDcd);
    ASSERT_TRUE(host.loop.runUntil([&] { return host.posted.size() == 1; }));
    // What a later sample would read, and a change that is none of the carrier's.
    io.rx = 300;
    io.change(host::kLineCts | host::kLineDcd | host::kLineRi);
    ASSERT_TRUE(host.loop.runUntil([&] { return host.posted.size() == 2; }));
    io.rx = 250;
    io.tx = 80;
    io.change(host::kLineCts);
    ASSERT_TRUE(host.loop.runUntil([&] { return host.posted.size() == 3; }));

    const CarrierEdges edges = host.driver->GetCarrierEdges(kCom1);
    EXPECT_EQ(edges.rise.number, 1u);
    EXPECT_EQ(edges.rise.totals.received, 100u);
    EXPECT_EQ(edges.rise.totals.sent, 40u);
    EXPECT_EQ(edges.fall.number, 2u);
    EXPECT_EQ(edges.fall.totals.received, 250u);
    EXPECT_EQ(edges.fall.totals.sent, 80u);
    EXPECT_EQ(edges.fall.totals.epoch, edges.rise.totals.epoch);

    // Unwatched, the carrier may change unseen: nothing is kept.
    host.driver->WatchCommLines(kCom1, 0);
    EXPECT_EQ(host.driver->GetCarrierEdges(kCom1).fall.number, 0u);
}

// The real kernel: a pty answers TIOCMIWAIT with EINVAL.
TEST(LineWatchThread, APlainPtyOfTheKernelCannotWait) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    Host host(host::RealTtyIo::instance(), {{Com1(), pty.slaveName()}});
    host.driver->WatchCommLines(kCom1, kWindow);
    EXPECT_TRUE(
        host.loop.runUntil([&] { return !host.driver->WatchCommLines(kCom1, kWindow); }, 2000));
    EXPECT_TRUE(host.posted.empty());
}

// A real tty whose lines cannot be waited for (a plain pty, nothing in this process behind it):
// the first bytes that come in after each call are told at once, from the watch descriptor's
// readiness, without reading them.
class ReceiveWatch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        // The watch is armed, and its thread has found that a pty cannot wait.
        ASSERT_TRUE(
            host.loop.runUntil([&] { return !host.driver->WatchCommLines(kCom1, kWindow); }, 2000));
        host.loop.runFor(20);
        host.posted.clear();
        quiet = host.loop.wakes();
    }
    std::size_t receives() const {
        std::size_t count = 0;
        for (const Posted& p : host.posted) {
            if (p.message == WM_COMMLINES && (p.report & kReceived)) ++count;
        }
        return count;
    }

    test::PtyPair pty;
    std::size_t quiet = 0;  // the loop's wake-ups once the watch is armed
    Host host{host::RealTtyIo::instance(), {{Com1(), pty.slaveName()}}};
};

TEST_F(ReceiveWatch, TheFirstBytesInAreToldOnceForEachCall) {
    host.loop.runFor(50);
    EXPECT_EQ(receives(), 0u) << "a quiet port";
    EXPECT_EQ(host.loop.wakes(), quiet);

    pty.send("a");
    ASSERT_TRUE(host.loop.runUntil([&] { return receives() == 1; }, 2000));
    EXPECT_EQ(host.posted.back().report, kReceived) << "a pty has no lines to tell";
    pty.send("bcd");
    host.loop.runFor(100);
    EXPECT_EQ(receives(), 1u) << "the same burst, not asked again";
    EXPECT_EQ(host.loop.wakes(), quiet + 1) << "bytes left unread wake the loop once, no more";

    // Later samples, with the bytes still unread by the program that holds the port: they are
    // no new input, and the lamp must not light for them again and again.
    for (int sample = 0; sample < 3; ++sample) {
        host.driver->WatchCommLines(kCom1, kWindow);
        host.loop.runFor(30);
    }
    EXPECT_EQ(receives(), 1u);
    EXPECT_EQ(host.loop.wakes(), quiet + 1);

    EXPECT_EQ(pty.receiveAtSlave(), "abcd") << "the bytes belong to the program on the port";
    // Once they are read, the next sample waits for new bytes again.
    host.driver->WatchCommLines(kCom1, kWindow);
    pty.send("e");
    ASSERT_TRUE(host.loop.runUntil([&] { return receives() == 2; }, 2000));
    EXPECT_EQ(pty.receiveAtSlave(), "e");

    host.driver->WatchCommLines(kCom1, kWindow);
    host.driver->WatchCommLines(kCom1, 0);
    EXPECT_EQ(host.loop.watched(), 0u) << "nothing left for the loop to wake for";
    pty.send("f");
    host.loop.runFor(50);
    EXPECT_EQ(receives(), 2u);
}

TEST_F(ReceiveWatch, APortWhoseFarEndClosedIsNoTrafficAndNotWatchedAgain) {
    pty.closeMaster();
    host.loop.runFor(50);
    for (int sample = 0; sample < 3; ++sample) {
        host.driver->WatchCommLines(kCom1, kWindow);
        host.loop.runFor(30);
    }
    EXPECT_EQ(receives(), 0u);
    EXPECT_EQ(host.loop.wakes(), quiet + 1) << "the hang-up, once";
}

// The emulated modem of --modem-pty: its own line changes and its traffic.
class ModemLineWatch : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        pty = ModemPty::Open(scheduler, error);
        ASSERT_TRUE(pty) << error;
        io = std::make_unique<ModemLineIo>(host::RealTtyIo::instance(), *pty);
        host = std::make_unique<Host>(
            *io, std::vector<std::pair<host::PortId, std::string>>{{Com1(), pty->portPath()}});
        terminal = ::open(pty->portPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(terminal, 0);
        pass(10);
        host->posted.clear();
    }
    void TearDown() override {
        if (terminal >= 0) ::close(terminal);
    }
    void pass(std::uint64_t ms) {
        for (std::uint64_t t = 0; t < ms; t += 5) {
            pty->poll();
            scheduler.advanceTo(scheduler.now() + 5);
            scheduler.runDue();
        }
        pty->poll();
    }
    std::vector<LPARAM> reports() const {
        std::vector<LPARAM> all;
        for (const Posted& p : host->posted) {
            if (p.message == WM_COMMLINES) all.push_back(p.report);
        }
        return all;
    }

    VirtualScheduler scheduler;
    std::unique_ptr<ModemPty> pty;
    std::unique_ptr<ModemLineIo> io;
    std::unique_ptr<Host> host;
    int terminal = -1;
};

TEST_F(ModemLineWatch, TheModemsRingIsPostedAsItHappens) {
    ASSERT_TRUE(host->driver->WatchCommLines(kCom1, kWindow));
    const LPARAM idle = static_cast<LPARAM>(pty->lines() & host::kLineCts ? 0x10 : 0) |
                        (pty->lines() & host::kLineDsr ? 0x20 : 0);
    EXPECT_EQ(ModemControl::Execute(pty->modem(), "ring 1"), "");
    pass(2100);
    ASSERT_GE(reports().size(), 2u);
    EXPECT_EQ(reports()[0] & 0xFF, idle | 0x40) << "RI on";
    // RING came to the computer: the first traffic, told once; RI went off at the end.
    EXPECT_NE(std::find(reports().begin(), reports().end(), (idle | 0x40) | kReceived),
              reports().end());
    EXPECT_EQ(reports().back() & 0xFF, idle) << "RI off";
    EXPECT_EQ(host->loop.watched(), 0u) << "no thread, nothing for the loop to wake for";
}

// The modem tells of its carrier as it changes: the counts of that moment, before its
// "CONNECT" and before its "NO CARRIER".
TEST_F(ModemLineWatch, TheCountsAtTheCarriersEdgesAreThoseOfTheModemsMoment) {
    ASSERT_TRUE(host->driver->WatchCommLines(kCom1, kWindow));
    ASSERT_EQ(::write(terminal, "ATDT1\r", 6), 6);
    pass(3500);
    const CarrierEdge rise = host->driver->GetCarrierEdges(kCom1).rise;
    ASSERT_NE(rise.number, 0u);
    EXPECT_EQ(rise.totals.received + 21, pty->count().rx) << "\\r\\nCONNECT 14400/ARQ\\r\\n";
    EXPECT_EQ(rise.totals.sent, 6u);
    ASSERT_EQ(::write(terminal, "data", 4), 4);
    pass(50);
    EXPECT_EQ(ModemControl::Execute(pty->modem(), "hangup"), "");
    pass(500);
    const CarrierEdge fall = host->driver->GetCarrierEdges(kCom1).fall;
    ASSERT_GT(fall.number, rise.number);
    EXPECT_EQ(fall.totals.received + 14, pty->count().rx) << "\\r\\nNO CARRIER\\r\\n";
    EXPECT_EQ(fall.totals.sent, 10u);
}

TEST_F(ModemLineWatch, TheFirstTrafficEachWayIsToldOnceAfterEachCall) {
    ASSERT_TRUE(host->driver->WatchCommLines(kCom1, kWindow));
    auto traffic = [&] {
        LPARAM seen = 0;
        for (LPARAM report : reports()) seen |= report & ~0xFF;
        return seen;
    };
    ASSERT_EQ(::write(terminal, "AT\r", 3), 3);
    pass(50);
    EXPECT_EQ(traffic(), kSent | kReceived) << "typed, and the modem's echo and OK";
    const std::size_t told = reports().size();
    ASSERT_EQ(::write(terminal, "AT\r", 3), 3);
    pass(50);
    EXPECT_EQ(reports().size(), told) << "the same burst of traffic, not asked again";

    host->posted.clear();
    host->driver->WatchCommLines(kCom1, kWindow);  // the next sample
    ASSERT_EQ(::write(terminal, "AT\r", 3), 3);
    pass(50);
    EXPECT_EQ(traffic(), kSent | kReceived);

    host->posted.clear();
    host->driver->WatchCommLines(kCom1, 0);
    EXPECT_EQ(ModemControl::Execute(pty->modem(), "ring 1"), "");
    ASSERT_EQ(::write(terminal, "AT\r", 3), 3);
    pass(2100);
    EXPECT_TRUE(reports().empty()) << "the watch has ended";
}

}  // namespace
}  // namespace lg
