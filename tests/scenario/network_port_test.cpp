// The lineglow command watching a serial port served over the network, on the loopback only:
// the tests' RFC 2217 server playing a call on its modem lines, a server that misbehaves, and
// Debian's ser2net serving a pty.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <thread>

#include "platform/uart_registers.h"
#include "run_binary.h"
#include "support/ini_text.h"
#include "support/pty_pair.h"
#include "support/rfc2217_test_server.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using namespace std::chrono_literals;
using test::ProgramResult;
using test::Rfc2217TestServer;
using test::RunLineglow;
using test::TempDir;

constexpr std::uint8_t kCts = uart::kMsrCts, kDsr = uart::kMsrDsr, kRi = uart::kMsrRi,
                       kDcd = uart::kMsrDcd;

// A Windows folder whose SYSTEM.INI maps COM1 to value and every other port to nothing of this
// machine, and a LINEGLOW.INI for COM1.
void prepare(const TempDir& dir, const std::string& com1, const std::string& com1Settings) {
    std::filesystem::create_directories(dir.file("win"));
    dir.write("win/SYSTEM.INI",
              test::DevicesSection(dir.file("no-such-device")).map("COM1", com1).text());
    dir.write(
        "win/LINEGLOW.INI",
        test::MainSection() + test::PortSection("COM1", "Timer Interval=10\n" + com1Settings));
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (line.rfind(start, 0) == 0) lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

QImage image(const std::string& path) {
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

// Runs steps at times measured from the moment the program connects to the server.
class Script {
  public:
    Script(Rfc2217TestServer& server,
           std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> steps)
        : thread_([&server, steps = std::move(steps)] {
              if (!server.waitFor([&] { return server.connections() > 0; }, 20000)) return;
              const auto start = std::chrono::steady_clock::now();
              for (const auto& [at, step] : steps) {
                  std::this_thread::sleep_until(start + at);
                  step();
              }
          }) {}
    ~Script() { thread_.join(); }

  private:
    std::thread thread_;
};

TEST(NetworkPort, AScriptedCallLightsTheLampsLogsTheCallAndPlaysItsSounds) {
    Rfc2217TestServer server;
    server.setModemLines(kCts | kDsr);
    TempDir dir;
    prepare(dir, server.address(),
            "Status in Title=1\nLog RI=1\nLog DCD=1\nDCD Interval=1\n"
            "RIPlaySound=1\nRISound=ring.wav\nConnectPlaySound=1\nConnectSound=connect.wav\n"
            "DisconnectPlaySound=1\nDisconnectSound=disconnect.wav\n");
    // The call's times count from the connection, which the program makes right at its start;
    // each snapshot stays inside its state for a start up to two seconds late.
    dir.write("run.scn", "at 3500 snapshot " + dir.file("ring.png") + "\n" + "at 10500 snapshot " +
                             dir.file("carrier.png") + "\n" + "at 15000 snapshot " +
                             dir.file("quiet.png") + "\n" + "at 19000 end\n");
    const auto lines = [&](std::uint8_t l) { return [&server, l] { server.setModemLines(l); }; };
    ProgramResult result;
    {
        // Two rings, the call answered, the far end hangs up.
        Script call(server, {{1000ms, lines(kCts | kDsr | kRi)},
                             {4000ms, lines(kCts | kDsr)},
                             {5500ms, lines(kCts | kDsr | kRi)},
                             {7000ms, lines(kCts | kDsr)},
                             {8000ms, lines(kCts | kDsr | kDcd)},
                             {12000ms, lines(kCts | kDsr)}});
        result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                              dir.file("win"), "--progdir", dir.file("prog"), "1"});
    }
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Caption: COM 1  connecting\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Caption: COM 1  8N1 9600\n"), std::string::npos) << result.out;

    // The sounds of the call, in its order.
    std::vector<std::string> sounds;
    for (const std::string& line : linesStartingWith(result.out, "Sound: ")) {
        const std::string name = std::filesystem::path(line.substr(7)).filename().string();
        if (name != "lineglow.wav") sounds.push_back(name);  // the start-up sound, if any
    }
    EXPECT_EQ(sounds,
              (std::vector<std::string>{"ring.wav", "ring.wav", "connect.wav", "disconnect.wav"}));

    const std::string date = "[0-9]+/[0-9]+/[0-9]+ [0-9]{2}:[0-9]{2}:[0-9]{2}";
    EXPECT_TRUE(std::regex_match(dir.read("prog/LINEGLOW.RI"),
                                 std::regex("Call: " + date + "   Signals= 2\r\n")))
        << dir.read("prog/LINEGLOW.RI");
    EXPECT_TRUE(std::regex_match(dir.read("prog/LINEGLOW.DCD"),
                                 std::regex("(\r\n)?Connected: " + date + "  Disconnected: " +
                                            date + "  Time=  0:00:0[3-5]\r\n")))
        << dir.read("prog/LINEGLOW.DCD");

    // The lamps as the emulated PC shows the same lines on a local port (its modem keeps CTS
    // and DSR on).
    TempDir sim;
    prepare(sim, "/dev/null", "");
    sim.write("run.scn", "at 1000 snapshot " + sim.file("quiet.png") + "\n" +
                             "at 1100 line COM1 ri on\n" + "at 1500 snapshot " +
                             sim.file("ring.png") + "\n" + "at 1600 line COM1 ri auto\n" +
                             "at 1700 line COM1 dcd on\n" + "at 2000 snapshot " +
                             sim.file("carrier.png") + "\n" + "at 2100 end\n");
    ProgramResult emulated =
        RunLineglow({"--scenario", sim.file("run.scn"), "--sim-speed", "max", "--windir",
                     sim.file("win"), "--progdir", sim.file("prog"), "1"});
    ASSERT_EQ(emulated.status, 0) << emulated.err;
    for (const char* shot : {"quiet.png", "ring.png", "carrier.png"}) {
        const QImage network = image(dir.file(shot));
        ASSERT_FALSE(network.isNull()) << shot;
        EXPECT_EQ(network, image(sim.file(shot))) << shot;
    }
    EXPECT_NE(image(dir.file("ring.png")), image(dir.file("quiet.png")));
    EXPECT_NE(image(dir.file("carrier.png")), image(dir.file("quiet.png")));
}

TEST(NetworkPort, AHostileServerNeitherStopsNorHangsTheProgram) {
    Rfc2217TestServer server({.readsClient = false});
    TempDir dir;
    prepare(dir, dir.file("no-such-device"), "InitModem=1\nStatus in Title=1\n");
    dir.write("run.scn", "at 4000 end\n");
    std::vector<std::uint8_t> hostile{255, 250, 44, 101, 1, 255, 240, 255, 250, 44};
    hostile.insert(hostile.end(), 2 << 20, 'x');  // a subnegotiation of two megabytes
    hostile.insert(hostile.end(), {255, 240, 255, 250, 44, 107, 0x30, 0x30, 255, 240});
    ProgramResult result;
    {
        Script flood(server,
                     {{100ms, [&] { server.sendRaw(hostile); }},
                      {1000ms, [&] { server.sendRaw(std::vector<std::uint8_t>(8 << 20, 'd')); }}});
        // The port named on the command line, as the user would.
        result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                              dir.file("win"), "--progdir", dir.file("prog"), server.address()});
    }
    EXPECT_FALSE(result.hung);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Caption: COM 1  "), std::string::npos) << result.out;
}

// Debian's ser2net on 127.0.0.1 with a telnet(rfc2217) accepter, serving a pty whose other side
// the test holds as a program on the far machine would.
class Ser2net {
  public:
    Ser2net(const TempDir& dir, const std::string& device) : dir_(dir) {
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::close(probe);
        dir.write("ser2net.yaml",
                  "%YAML 1.1\n---\n"
                  "connection: &lineglow\n"
                  "    accepter: telnet(rfc2217),tcp,127.0.0.1," +
                      std::to_string(port_) +
                      "\n"
                      "    enable: on\n"
                      "    options:\n"
                      "      mdns: false\n"
                      "    connector: serialdev," +
                      device + ",19200e71,local\n");
    }
    ~Ser2net() { stop(); }
    static bool installed() { return ::access("/usr/sbin/ser2net", X_OK) == 0; }
    std::string address() const { return "rfc2217://127.0.0.1:" + std::to_string(port_); }

    // In the foreground, with the test's own configuration and no lock files; never as the
    // system's service.
    bool start() {
        pid_ = ::fork();
        if (pid_ == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string config = dir_.file("ser2net.yaml");
            const std::string pidFile = dir_.file("ser2net.pid");
            ::execl("/usr/sbin/ser2net", "ser2net", "-n", "-u", "-c", config.c_str(), "-P",
                    pidFile.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Ready once it accepts connections.
        for (int i = 0; i < 200; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(port_);
            const bool up =
                ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (up) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    const TempDir& dir_;
    std::uint16_t port_ = 0;
    pid_t pid_ = -1;
};

// When a pty takes the rate ser2net gives it: the moment ser2net opened it for a client.
std::chrono::steady_clock::time_point waitForLine(int fd, speed_t speed) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    termios line{};
    while (std::chrono::steady_clock::now() < until) {
        if (::tcgetattr(fd, &line) == 0 && ::cfgetospeed(&line) == speed) break;
        std::this_thread::sleep_for(5ms);
    }
    return std::chrono::steady_clock::now();
}

TEST(NetworkPort, Ser2netServesAPty) {
    if (!Ser2net::installed())
        GTEST_SKIP() << "ser2net is not installed (scripts/bootstrap --tests)";
    // The slave held open, so that the pty survives ser2net closing it.
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());

    TempDir dir;
    Ser2net ser2net(dir, pty.slaveName());
    ASSERT_TRUE(ser2net.start());
    prepare(dir, ser2net.address(), "Status in Title=1\n");
    dir.write("run.scn", "at 3000 snapshot " + dir.file("traffic.png") + "\n" +
                             "at 13000 snapshot " + dir.file("quiet.png") + "\n" +
                             "at 14000 end\n");
    std::atomic<bool> writing{true};
    ProgramResult result;
    {
        // Counted from the connection (ser2net opens the pty and sets its line when a client
        // comes): a program on the far side writes to the port from 1 s to 4 s; ser2net goes
        // away at 5.5 s and comes back at 7.5 s.
        std::thread far([&] {
            const auto connected = waitForLine(pty.slave(), B19200);
            std::this_thread::sleep_until(connected + 1000ms);
            while (std::chrono::steady_clock::now() < connected + 4000ms) {
                pty.send("data from the far side\r\n");
                std::this_thread::sleep_for(40ms);
            }
            std::this_thread::sleep_until(connected + 5500ms);
            ser2net.stop();
            std::this_thread::sleep_until(connected + 7500ms);
            writing = ser2net.start();
        });
        result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                              dir.file("win"), "--progdir", dir.file("prog"), "1"});
        far.join();
    }
    ASSERT_TRUE(writing) << "ser2net did not start again";
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> captions = linesStartingWith(result.out, "Caption: ");
    const std::vector<std::string> expected{
        "Caption: COM 1  connecting", "Caption: COM 1  7E1 19200", "Caption: COM 1  server down",
        "Caption: COM 1  7E1 19200"};
    EXPECT_EQ(captions, expected) << result.out;
    EXPECT_NE(result.err.find(ser2net.address() + " closed the connection; trying again"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(ser2net.address() + " is back"), std::string::npos) << result.err;

    // The traffic lit RD, the right-most lamp of the layout, and nothing else.
    const QImage quiet = image(dir.file("quiet.png"));
    const QImage traffic = image(dir.file("traffic.png"));
    ASSERT_FALSE(quiet.isNull());
    ASSERT_EQ(quiet.size(), traffic.size());
    int changed = 0;
    for (int y = 0; y < quiet.height(); ++y) {
        for (int x = 0; x < quiet.width(); ++x) {
            if (quiet.pixel(x, y) == traffic.pixel(x, y)) continue;
            ++changed;
            EXPECT_GE(x, quiet.width() * 5 / 6) << "a pixel left of the RD lamp at " << x;
        }
    }
    EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace lg
