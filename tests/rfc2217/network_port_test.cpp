// The network port against a server on the loopback: connecting, the lines and settings it
// reports, data both ways, DTR and RTS, a server that goes away and comes back, and servers
// that are no RFC 2217 servers or that misbehave.
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/network/rfc2217/network_port.h"
#include "platform/uart_registers.h"
#include "support/rfc2217_test_server.h"
#include "support/test_loop.h"

namespace lg::host::rfc2217 {
namespace {

using test::Rfc2217TestServer;
using test::TestLoop;

constexpr std::uint8_t kCts = uart::kMsrCts, kDsr = uart::kMsrDsr, kRi = uart::kMsrRi,
                       kDcd = uart::kMsrDcd;

class NetworkPortTest : public ::testing::Test {
  protected:
    NetworkPort& portFor(const std::string& text) {
        NetworkAddressResult parsed = ParseNetworkAddress(text);
        EXPECT_TRUE(parsed.address) << parsed.error;
        port_ = std::make_unique<NetworkPort>(
            *parsed.address,
            NetworkPort::Context{notes_, [this] { return loop.now(); }, &loop, &loop.scheduler()});
        port_->setCarrier(
            [this](const std::uint8_t* b, std::size_t n) { carried.append(b, b + n); });
        return *port_;
    }
    NetworkPort& connect(Rfc2217TestServer& server) {
        NetworkPort& port = portFor(server.address());
        port.use();
        EXPECT_TRUE(loop.runUntil([&] { return port.condition() == PortCondition::Ok; }))
            << "condition " << PortConditionText(port.condition());
        return port;
    }
    int notesContaining(const std::string& part) const {
        int n = 0;
        for (const std::string& line : said) n += line.find(part) != std::string::npos;
        return n;
    }
    std::string readAll(NetworkPort& port) {
        std::uint8_t buffer[256];
        std::string text;
        for (std::size_t n; (n = port.read(buffer, sizeof buffer)) > 0;)
            text.append(buffer, buffer + n);
        return text;
    }

    TestLoop loop;
    std::vector<std::string> said;
    std::string carried;

  private:
    Notes notes_{[this](const std::string& line) { said.push_back(line); }};
    std::unique_ptr<NetworkPort> port_;
};

// A TCP port on the loopback that nothing listens on.
std::uint16_t closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

TEST_F(NetworkPortTest, ReportsTheServersLinesAndSettings) {
    Rfc2217TestServer server;
    server.setModemLines(kCts | kDsr);
    server.setLineSettings(19200, 7, kParityEven, kStopTwo);
    NetworkPort& port = connect(server);
    EXPECT_EQ(port.modemStatus(), kCts | kDsr);
    ASSERT_TRUE(loop.runUntil([&] { return port.settings().has_value() && port.dtr(); }));
    EXPECT_EQ(port.settings()->baudRate, 19200u);
    EXPECT_EQ(port.settings()->dataSize, 7);
    EXPECT_EQ(port.settings()->parity, kParityEven);
    EXPECT_EQ(port.settings()->stopSize, kStopTwo);
    EXPECT_EQ(port.dtr(), true);
    EXPECT_EQ(port.rts(), true);
    EXPECT_TRUE(said.empty()) << said.front();
}

TEST_F(NetworkPortTest, FollowsACallOnTheModemLines) {
    Rfc2217TestServer server;
    server.setModemLines(kCts | kDsr);
    NetworkPort& port = connect(server);
    for (std::uint8_t lines : {kCts | kDsr | kRi, kCts | kDsr, kCts | kDsr | kDcd, kCts | kDsr}) {
        server.setModemLines(lines);
        EXPECT_TRUE(loop.runUntil([&] { return port.modemStatus() == lines; }))
            << "lines " << int(lines);
    }
}

TEST_F(NetworkPortTest, WaitsOnlyForItsSocketOnceConnected) {
    Rfc2217TestServer server;
    connect(server);
    loop.runFor(100);
    EXPECT_EQ(loop.watched(), 1u);
    EXPECT_FALSE(loop.scheduler().nextDue().has_value()) << "no timer while nothing happens";
}

TEST_F(NetworkPortTest, CarriesDataBothWaysAndCountsIt) {
    Rfc2217TestServer server;
    NetworkPort& port = connect(server);
    server.sendData("RING\r\n\xff");
    ASSERT_TRUE(loop.runUntil([&] { return carried.size() == 7; }));
    EXPECT_EQ(carried, "RING\r\n\xff");

    port.hold(true);
    server.sendData("CONNECT 14400\r\n");
    ASSERT_TRUE(loop.runUntil([&] { return port.traffic().rx == 22; }));
    EXPECT_EQ(readAll(port), "CONNECT 14400\r\n");
    EXPECT_EQ(carried.size(), 7u) << "held data is the program's, not the carrier's";

    const std::string command = "ATDT555\r\xff";
    EXPECT_EQ(port.write(reinterpret_cast<const std::uint8_t*>(command.data()), command.size()),
              command.size());
    EXPECT_TRUE(server.waitFor([&] { return server.receivedData() == command; }));
    EXPECT_EQ(port.traffic().tx, command.size());
}

TEST_F(NetworkPortTest, SetsDtrAndRtsThroughTheServer) {
    Rfc2217TestServer server;
    NetworkPort& port = connect(server);
    ASSERT_TRUE(loop.runUntil([&] { return port.dtr().has_value(); }));
    ASSERT_TRUE(port.setDtr(false));
    ASSERT_TRUE(port.setRts(false));
    EXPECT_TRUE(loop.runUntil([&] { return port.dtr() == false && port.rts() == false; }));
    EXPECT_EQ(server.dtr(), false);
    EXPECT_EQ(server.rts(), false);
    ASSERT_TRUE(port.setDtr(true));
    EXPECT_TRUE(loop.runUntil([&] { return port.dtr() == true; }));
}

TEST_F(NetworkPortTest, AServerThatGoesAwayIsTriedAgainAndToldOnce) {
    Rfc2217TestServer server;
    server.setModemLines(kDcd);
    NetworkPort& port = connect(server);
    server.stopListening();
    server.dropClient();
    ASSERT_TRUE(loop.runUntil([&] { return port.condition() == PortCondition::ServerDown; }));
    EXPECT_EQ(port.modemStatus(), std::nullopt);
    loop.runFor(2500);  // several attempts, each refused
    EXPECT_EQ(said.size(), 1u);
    EXPECT_EQ(notesContaining(server.address() + " closed the connection; trying again"), 1);
    const std::uint8_t zero = 0;
    EXPECT_EQ(port.write(&zero, 1), 0u) << "nothing to send to";

    server.startListening();
    EXPECT_TRUE(loop.runUntil([&] { return port.condition() == PortCondition::Ok; }, 15000));
    EXPECT_EQ(port.modemStatus(), kDcd);
    EXPECT_EQ(server.connections(), 2);
    EXPECT_EQ(notesContaining(server.address() + " is back"), 1);
    EXPECT_EQ(port.generation(), 2u);
}

TEST_F(NetworkPortTest, ARefusingServerIsToldOnceWhileItIsTriedAgain) {
    const std::uint16_t nobody = closedPort();
    NetworkPort& port = portFor("rfc2217://127.0.0.1:" + std::to_string(nobody));
    port.use();
    ASSERT_TRUE(loop.runUntil([&] { return port.condition() == PortCondition::ServerDown; }));
    loop.runFor(2000);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("cannot be reached (Connection refused); trying again"),
              std::string::npos)
        << said[0];
}

// A server that takes each connection and closes it at once (a port in use elsewhere).
class HangingUpServer {
  public:
    HangingUpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 8);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            for (;;) {
                int client = ::accept(fd_, nullptr, nullptr);
                if (client < 0) return;
                ::close(client);
                std::lock_guard lock(mutex_);
                times_.push_back(std::chrono::steady_clock::now());
            }
        });
    }
    ~HangingUpServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string address() const { return "rfc2217://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::chrono::steady_clock::time_point> times() {
        std::lock_guard lock(mutex_);
        return times_;
    }

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::chrono::steady_clock::time_point> times_;
};

TEST_F(NetworkPortTest, RetriesComeLessOftenWhileTheServerKeepsHangingUp) {
    HangingUpServer server;
    NetworkPort& port = portFor(server.address());
    port.use();
    loop.runFor(8000);  // attempts after 0.5, 1, 2 and 4 s: five in all, not hundreds
    const auto times = server.times();
    ASSERT_GE(times.size(), 4u);
    EXPECT_LE(times.size(), 6u);
    for (std::size_t i = 2; i < times.size(); ++i) {
        EXPECT_GT(times[i] - times[i - 1], times[i - 1] - times[i - 2]);
    }
    ASSERT_EQ(said.size(), 1u);
    // Closed, or reset when the offer was still unread.
    EXPECT_NE(said[0].find("; trying again until it answers"), std::string::npos) << said[0];
}

TEST_F(NetworkPortTest, LooksUpNamesWithoutHoldingUpTheLoop) {
    Rfc2217TestServer server;
    // No address as the port reads one itself, so it takes the lookup of host names; getaddrinfo
    // makes 127.0.0.1 of it without a hosts file or a name server, which a machine may lack.
    NetworkPort& port = portFor("rfc2217://127.1:" + std::to_string(server.port()));
    port.use();
    EXPECT_TRUE(loop.runUntil([&] { return port.condition() == PortCondition::Ok; }));
}

TEST_F(NetworkPortTest, AHostThatDoesNotExistIsSaidOnce) {
    NetworkPort& port = portFor("rfc2217://no-such-host.invalid:7000");
    port.use();
    ASSERT_TRUE(
        loop.runUntil([&] { return port.condition() == PortCondition::ServerDown; }, 30000));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("rfc2217://no-such-host.invalid:7000: no such host"), std::string::npos)
        << said[0];
}

// Entries of a folder of /proc/self: the open descriptors, the running threads.
std::size_t entriesOf(const char* folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST_F(NetworkPortTest, ALookupThatIsNoLongerWantedIsLetGo) {
    const std::size_t descriptors = entriesOf("/proc/self/fd");
    const std::size_t threads = entriesOf("/proc/self/task");
    const std::string nobody = std::to_string(closedPort());
    {
        NetworkPort& port = portFor("rfc2217://localhost:" + nobody);
        port.use();
        EXPECT_EQ(loop.watched(), 1u) << "the lookup's descriptor (or the connection's)";
    }
    // The first port goes while its lookup may still run.
    NetworkPort& next = portFor("rfc2217://127.0.0.1:" + nobody);
    EXPECT_EQ(loop.watched(), 0u) << "the port that went left a watch behind";
    // Its lookup thread ends on its own and takes its descriptor with it.
    EXPECT_TRUE(loop.runUntil([&] {
        return entriesOf("/proc/self/fd") <= descriptors && entriesOf("/proc/self/task") <= threads;
    })) << entriesOf("/proc/self/fd") - descriptors
        << " descriptors and " << entriesOf("/proc/self/task") - threads << " threads left";
    EXPECT_TRUE(said.empty()) << "a port that went said: " << said.front();

    // The port that came after it is served as if there had been no other.
    next.use();
    ASSERT_TRUE(loop.runUntil([&] { return next.condition() == PortCondition::ServerDown; }));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("127.0.0.1:" + nobody + " cannot be reached (Connection refused)"),
              std::string::npos)
        << said[0];
}

TEST_F(NetworkPortTest, AServerWithoutTheOptionCarriesDataAndItsLinesAreUnknown) {
    Rfc2217TestServer server({.comPort = false});
    NetworkPort& port = portFor(server.address());
    port.use();
    ASSERT_TRUE(loop.runUntil([&] { return port.condition() == PortCondition::LinesUnknown; }));
    EXPECT_FALSE(port.setDtr(true));
    EXPECT_FALSE(port.settings().has_value());
    server.sendData("hello");
    EXPECT_TRUE(loop.runUntil([&] { return carried == "hello"; }));
    EXPECT_EQ(notesContaining("offers no RFC 2217 port control"), 1);
}

TEST_F(NetworkPortTest, APlainTcpServerCarriesEveryByteAsItIs) {
    Rfc2217TestServer server({.telnet = false});
    NetworkPort& port = portFor(server.address());
    port.use();
    ASSERT_TRUE(loop.runUntil([&] { return port.condition() == PortCondition::LinesUnknown; },
                              ComPortClient::kNegotiationMs + 3000));
    EXPECT_EQ(port.client()->mode(), ComPortClient::Mode::Raw);
    server.sendData("\xff\xfb\x2c");
    EXPECT_TRUE(loop.runUntil([&] { return carried == "\xff\xfb\x2c"; }));
    const std::string bytes = "\xff\r";
    const std::string before = server.receivedData();  // the offer it never understood
    port.write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(server.waitFor([&] { return server.receivedData() == before + bytes; }));
    EXPECT_EQ(notesContaining("does not speak Telnet"), 1);
}

TEST_F(NetworkPortTest, HugeFramesAndFloodsNeitherStopItNorMakeItGrow) {
    Rfc2217TestServer server;
    server.setModemLines(kDsr);
    // The fastest line there is, so that the megabytes of the floods are read in seconds.
    server.setLineSettings(ReadAllowance::kFastestRate, 8, kParityNone, kStopOne);
    NetworkPort& port = connect(server);
    // Settle the heap with one round of the same traffic first.
    auto flood = [&] {
        std::vector<std::uint8_t> frame{255, 250, 44, 100};
        frame.insert(frame.end(), 4 << 20, 'x');
        frame.insert(frame.end(), {255, 240});
        for (int i = 0; i < 2000; ++i) {
            frame.insert(frame.end(), {255, 250, 44, 101, 1, 255, 240});   // a rate of one byte
            frame.insert(frame.end(), {255, 250, 24, 1, 2, 3, 255, 240});  // another option
            frame.insert(frame.end(), {255, 240, 255, 250});               // SE, SB cut short
        }
        frame.insert(frame.end(), {44, 255, 240});  // the last SB cut short, ended empty
        frame.insert(frame.end(), 4 << 20, 'd');    // data nobody holds the port for
        server.sendRaw(frame);
        carried.clear();
        return loop.runUntil([&] { return carried.size() >= (4u << 20); }, 30000);
    };
    ASSERT_TRUE(flood());
    const std::size_t heap = mallinfo2().uordblks;
    ASSERT_TRUE(flood());
    EXPECT_LT(mallinfo2().uordblks, heap + (1u << 20)) << "heap in use grew";
    EXPECT_GT(port.client()->malformed(), 0u);
    EXPECT_EQ(port.condition(), PortCondition::Ok);
    server.setModemLines(kDsr | kCts);
    EXPECT_TRUE(loop.runUntil([&] { return port.modemStatus() == (kDsr | kCts); }));
}

// A server that floods the connection is read no faster than its line could carry, what it
// sends beyond that waits in the socket, and the socket is not watched while it waits.
TEST_F(NetworkPortTest, AFloodIsReadNoFasterThanTheLineCouldCarryIt) {
    Rfc2217TestServer server;
    server.setLineSettings(115200, 8, kParityNone, kStopOne);
    NetworkPort& port = connect(server);
    ASSERT_TRUE(loop.runUntil([&] { return port.settings().has_value(); }));
    carried.clear();
    const std::uint64_t start = loop.now();
    server.sendData(std::string(1 << 20, 'f'));
    bool pausedUnwatched = false;
    loop.runUntil(
        [&] {
            // While it waits, the loop has nothing of the port's to wake for but its timer.
            pausedUnwatched |= carried.size() > 0 && loop.watched() == 0;
            return loop.now() - start >= 1000;
        },
        2000);
    const std::uint64_t elapsed = loop.now() - start;
    const std::uint64_t perSecond = 115200 / 8 * 2;
    EXPECT_GT(carried.size(), 0u);
    EXPECT_LE(carried.size(), perSecond * (elapsed + ReadAllowance::kBurstMs) / 1000 + 4096)
        << "in " << elapsed << " ms";
    EXPECT_TRUE(pausedUnwatched);
    EXPECT_EQ(port.condition(), PortCondition::Ok) << "the port goes on";
}

TEST_F(NetworkPortTest, AServerThatStopsReadingFillsNoMoreThanTheOutput) {
    Rfc2217TestServer server({.readsClient = false});
    NetworkPort& port = portFor(server.address());
    port.use();
    ASSERT_TRUE(loop.runUntil([&] { return port.link() == NetworkPort::Link::Up; }));
    const std::vector<std::uint8_t> block(64 * 1024, 'w');
    std::size_t taken = 0;
    for (int i = 0; i < 200; ++i) {
        taken += port.write(block.data(), block.size());
        loop.runFor(5);
    }
    EXPECT_LT(taken, 200 * block.size()) << "writes stop when nothing is read";
    EXPECT_LE(port.client()->output().size(), ComPortClient::kMaxOutput + 1);
    EXPECT_EQ(port.link(), NetworkPort::Link::Up);
}

TEST_F(NetworkPortTest, AServerThatProvokesAnswersWithoutReadingIsDropped) {
    Rfc2217TestServer server({.readsClient = false});
    NetworkPort& port = portFor(server.address());
    port.use();
    ASSERT_TRUE(loop.runUntil([&] { return port.link() == NetworkPort::Link::Up; }));
    std::vector<std::uint8_t> toggles;
    for (int i = 0; i < 1000000; ++i) toggles.insert(toggles.end(), {255, 252, 0, 255, 251, 0});
    server.sendRaw(toggles);
    // The port reads no faster than its line could carry (3 Mbit/s while the server, which reads
    // nothing, has told no rate), and the kernel's buffers take megabytes of answers before the
    // port's own output fills: about 5 s on a quiet machine, several times that on a busy one.
    ASSERT_TRUE(loop.runUntil([&] { return port.link() == NetworkPort::Link::Down; }, 90000));
    EXPECT_EQ(notesContaining(" does not read what it is sent; the connection was dropped"), 1);
}

TEST_F(NetworkPortTest, ASilentServerLeavesTheLinesUnknownWithoutStoppingAnything) {
    Rfc2217TestServer server({.answersModemState = false});
    NetworkPort& port = portFor(server.address());
    port.use();
    ASSERT_TRUE(loop.runUntil([&] { return port.condition() == PortCondition::LinesUnknown; }));
    server.setModemLines(kDcd);
    EXPECT_TRUE(loop.runUntil([&] { return port.condition() == PortCondition::Ok; }));
    EXPECT_EQ(port.modemStatus(), kDcd);
}

}  // namespace
}  // namespace lg::host::rfc2217
