// Real terminal programs (picocom, tio, minicom, pyserial's miniterm), started through
// lineglow-spy in tmux, dial the emulated modem that `lineglow --modem-pty` puts on a pty while
// Lineglow watches that pty as COM1: the connect message reaches the caption and the panel, TD
// and RD blink in the panel's snapshots, the dialled number and the bytes of the call reach
// LINEGLOW.DCD, and the terminal's screen is what it is without the spy. The bytes of a call are
// those the line carried between the carrier's edges, whichever program makes the call, with
// the spy and without it, and with no program at all (the test on the port itself).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "background_program.h"
#include "support/ini_text.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using namespace std::chrono_literals;
using test::BackgroundProgram;
using test::RunCommand;
using test::TempDir;

bool installed(const std::string& program) {
    return !RunCommand({"sh", "-c", "command -v " + program}).empty();
}

// Where a call is typed and what came back: a terminal program's screen, or the port itself.
class Session {
  public:
    virtual ~Session() = default;
    virtual std::string screen() = 0;
    // Text typed at once, and the Enter key.
    virtual void type(const std::string& text) = 0;
    virtual void enter() = 0;
    // Ends the session; false when its program did not end.
    virtual bool quit() = 0;

    // Types text one key at a time, as a person does.
    void typeSlowly(const std::string& text) {
        for (char c : text) {
            type(std::string(1, c));
            std::this_thread::sleep_for(40ms);
        }
    }
    bool waitFor(const std::string& text, std::chrono::milliseconds limit = 10s) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
};

// A terminal program in a tmux session of its own (its own server, so that parallel tests and
// the user's tmux never meet).
class Terminal : public Session {
  public:
    Terminal(const std::string& command, std::vector<std::string> quitKeys)
        : quitKeys_(std::move(quitKeys)) {
        static std::atomic<int> counter{0};
        socket_ = "lineglow-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        RunCommand({"tmux", "-L", socket_, "-f", "/dev/null", "new-session", "-d", "-s", "t", "-x",
                    "80", "-y", "24", command});
    }
    ~Terminal() override { RunCommand({"tmux", "-L", socket_, "kill-server"}); }

    std::string screen() override {
        return RunCommand({"tmux", "-L", socket_, "capture-pane", "-p", "-t", "t"});
    }
    void type(const std::string& text) override { keys({"-l", text}); }
    void enter() override { keys({"Enter"}); }
    // Sends the program's keys to quit and waits for it (and its session) to end.
    bool quit() override {
        keys(quitKeys_);
        for (int i = 0; i < 200; ++i) {
            if (RunCommand({"tmux", "-L", socket_, "list-sessions"}).empty()) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

  private:
    void keys(const std::vector<std::string>& keys) const {
        std::vector<std::string> command{"tmux", "-L", socket_, "send-keys", "-t", "t"};
        command.insert(command.end(), keys.begin(), keys.end());
        RunCommand(command);
    }

    std::string socket_;
    std::vector<std::string> quitKeys_;
};

// No program: the test opens the port and reads and writes it with plain system calls.
class PortItself : public Session {
  public:
    explicit PortItself(const std::string& port)
        : fd_(::open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~PortItself() override { quit(); }

    std::string screen() override {
        char buffer[256];
        for (long n; fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            seen_.append(buffer, static_cast<std::size_t>(n));
        }
        return seen_;
    }
    void type(const std::string& text) override {
        if (fd_ >= 0) (void)!::write(fd_, text.data(), text.size());
    }
    void enter() override { type("\r"); }
    bool quit() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return true;
    }

  private:
    int fd_;
    std::string seen_;
};

struct TerminalProgram {
    const char* name;
    const char* command;  // %s: the port; nullptr: no program, the test on the port itself
    const char* ready;    // on its screen once it has the port
    std::vector<std::string> quitKeys;
};

const TerminalProgram kPicocom{"picocom", "picocom -b 19200 %s", "Terminal ready", {"C-a", "C-x"}};
const TerminalProgram kTio{"tio", "tio -b 19200 %s", "Connected", {"C-t", "q"}};
const TerminalProgram kMinicom{
    "minicom", "minicom -o -b 19200 -D %s", "Press CTRL-A Z for help", {"C-a", "x", "Enter"}};
// pyserial's terminal (Debian's python3-serial).
const TerminalProgram kMiniterm{
    "pyserial", "%s -m serial.tools.miniterm %s 19200", "--- Miniterm on", {"C-]"}};
const TerminalProgram kNoProgram{"none", nullptr, "", {}};

// A Python with pyserial: Debian's own first (another one earlier in PATH may lack it).
std::string PythonWithSerial() {
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        if (!RunCommand({"sh", "-c", std::string(python) + " -c 'import serial' && echo yes"})
                 .empty()) {
            return python;
        }
    }
    return {};
}

bool available(const TerminalProgram& program) {
    if (!program.command) return true;
    if (std::string(program.name) == kMiniterm.name) return !PythonWithSerial().empty();
    return installed(program.name);
}

// Layout 5 (the modem panel): lamp column c is drawn at x = 8 + 13c, y = 2, 12 pixels square.
constexpr int kRdColumn = 4;
constexpr int kSdColumn = 5;

bool lampLit(const QImage& shot, int column) {
    return shot.pixelColor(8 + 13 * column + 6, 8) == QColor(255, 0, 0);
}

// Whether the panel's text line (rows 25 to 33, under the lamps and the etched line) holds any
// text.
bool textLineWritten(const QImage& shot) {
    QColor background = shot.pixelColor(shot.width() - 5, 29);
    for (int y = 25; y <= 33 && y < shot.height(); ++y) {
        for (int x = 3; x < shot.width() - 5; ++x) {
            if (shot.pixelColor(x, y) != background) return true;
        }
    }
    return false;
}

class RealTerminalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!installed("tmux")) GTEST_SKIP() << "tmux is not installed (scripts/bootstrap --tests)";
        std::filesystem::create_directories(dir.file("win"));
        std::filesystem::create_directories(dir.file("rt"));
        chmod(dir.file("rt").c_str(), 0700);
        std::filesystem::create_directories(dir.file("shots"));
        // COM1 is left out: --modem-pty puts it on the emulated modem's pty.
        dir.write("win/SYSTEM.INI",
                  test::DevicesSection(dir.file("no-such-device")).leaveOut("COM1").text());
        dir.write("win/LINEGLOW.INI",
                  test::MainSection() +
                      test::PortSection("COM1",
                                        "NewOrientation=5\nTimer Interval=18\n"
                                        "Log DCD=1\nDCD Interval=1\nDial number=1\n"
                                        "Log total bytes=1\nSPY Connect in Display=1\n"
                                        "SPY Connect in Title=1\nSPY Speed in Display=0\n"
                                        "Status in Display=0\n"));
        std::string scenario;
        for (int t = 500; t < 60000; t += 100) {
            scenario +=
                "at " + std::to_string(t) + " snapshot shots/" + std::to_string(t) + ".png\n";
        }
        dir.write("run.scn", scenario);
        lineglow = std::make_unique<BackgroundProgram>(
            LINEGLOW_BINARY,
            std::vector<std::string>{"--modem-pty", "--scenario", dir.file("run.scn"), "--windir",
                                     dir.file("win"), "--progdir", dir.file("prog")},
            std::vector<std::string>{"QT_QPA_PLATFORM=offscreen",
                                     "XDG_RUNTIME_DIR=" + dir.file("rt")});
        auto pts = lineglow->waitForWordAfter("answers on ", 15s);
        ASSERT_TRUE(pts) << lineglow->err();
        port = *pts;
        auto fifo = lineglow->waitForWordAfter("echo ring > ", 5s);
        ASSERT_TRUE(fifo) << lineglow->err();
        control = *fifo;
        // A program started through lineglow-spy is seen once Lineglow watches the port, that
        // is once the port's ring is there; a slow start-up must not eat the first call.
        ASSERT_TRUE(waitForRing(15s)) << lineglow->err();
    }

    bool waitForRing(std::chrono::milliseconds limit) const {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            for (const auto& entry : std::filesystem::directory_iterator(dir.file("rt"))) {
                if (entry.path().filename().string().rfind("lineglow-spy-", 0) == 0) return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    void tellModem(const std::string& command) { std::ofstream(control) << command << "\n"; }

    std::string commandFor(const TerminalProgram& program, bool spied) {
        char text[256];
        if (std::string(program.name) == kMiniterm.name) {
            std::snprintf(text, sizeof text, program.command, PythonWithSerial().c_str(),
                          port.c_str());
        } else {
            std::snprintf(text, sizeof text, program.command, port.c_str());
        }
        std::string command = "env TERM=xterm XDG_RUNTIME_DIR=" + dir.file("rt") + " ";
        if (spied) command += std::string(SPY_LAUNCHER) + " ";
        return command + text;
    }

    std::unique_ptr<Session> open(const TerminalProgram& program, bool spied) {
        if (!program.command) return std::make_unique<PortItself>(port);
        return std::make_unique<Terminal>(commandFor(program, spied), program.quitKeys);
    }

    // One call as a user makes it: dial, type, get text from the far end, the far end hangs
    // up. The terminal's screen at the end.
    std::string call(const TerminalProgram& program, bool spied) {
        std::unique_ptr<Session> terminal = open(program, spied);
        EXPECT_TRUE(terminal->waitFor(program.ready)) << terminal->screen();
        terminal->type("ATDT5551234");
        terminal->enter();
        EXPECT_TRUE(terminal->waitFor("CONNECT 14400/ARQ")) << terminal->screen();
        std::this_thread::sleep_for(300ms);
        std::thread remote([&] {
            for (int i = 0; i < 40; ++i) {
                tellModem("send .");
                std::this_thread::sleep_for(40ms);
            }
            tellModem("send \\r\\nbye\\r\\n");
        });
        terminal->typeSlowly("hello modem");
        remote.join();
        EXPECT_TRUE(terminal->waitFor("bye")) << terminal->screen();
        std::this_thread::sleep_for(300ms);
        tellModem("hangup");
        EXPECT_TRUE(terminal->waitFor("NO CARRIER")) << terminal->screen();
        std::this_thread::sleep_for(700ms);  // the tick sees the carrier go and logs the call
        std::string screen = terminal->screen();
        EXPECT_TRUE(terminal->quit()) << program.name << " did not quit";
        return screen;
    }

    std::vector<std::string> callLog() {
        std::ifstream in(dir.file("prog/LINEGLOW.DCD"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Snapshots in time order, read back.
    std::vector<QImage> shots() {
        std::vector<QImage> images;
        for (int t = 500; t < 60000; t += 100) {
            QImage image(QString::fromStdString(dir.file("shots/" + std::to_string(t) + ".png")));
            if (!image.isNull()) images.push_back(image);
        }
        return images;
    }

    TempDir dir;
    std::unique_ptr<BackgroundProgram> lineglow;
    std::string port;
    std::string control;
};

// "Sent: 11  Recieved: 45 bytes": the bytes of a call as LINEGLOW.DCD has them.
std::pair<int, int> bytesOf(const std::string& line) {
    std::smatch m;
    if (!std::regex_search(line, m, std::regex("Sent: (\\d+)  Recieved: (\\d+) bytes")))
        return {-1, -1};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

// What the line carries between the carrier's edges: the modem's connect message (it comes
// after the carrier) and the far end's text to the computer, what is typed to the modem.
// "NO CARRIER" comes after the carrier went.
constexpr int kTyped = 11;           // "hello modem"
constexpr int kConnectMessage = 21;  // "\r\nCONNECT 14400/ARQ\r\n"
constexpr int kFromFarEnd = 40 + 7;  // 40 dots and "\r\nbye\r\n"
constexpr int kReceivedInTheCall = kConnectMessage + kFromFarEnd;

TEST_F(RealTerminalTest, PicocomThroughTheSpyIsSeenWhole) {
    if (!available(kPicocom)) GTEST_SKIP() << "picocom is not installed";
    std::string spiedScreen = call(kPicocom, true);
    std::string plainScreen = call(kPicocom, false);
    EXPECT_EQ(spiedScreen, plainScreen) << "the spy changed what picocom shows";
    EXPECT_EQ(lineglow->stop(), 0) << lineglow->err();

    std::vector<std::string> log = callLog();
    ASSERT_EQ(log.size(), 2u);
    // The spied call: its number, and every byte once.
    EXPECT_NE(log[0].find("Dialed: 5551234"), std::string::npos) << log[0];
    EXPECT_EQ(bytesOf(log[0]), std::make_pair(kTyped, kReceivedInTheCall)) << log[0];
    // Without the spy the number is not seen, but the port's counts still give the bytes.
    EXPECT_EQ(log[1].find("Dialed: 5551234"), std::string::npos) << log[1];
    EXPECT_EQ(bytesOf(log[1]), std::make_pair(kTyped, kReceivedInTheCall)) << log[1];

    std::string transcript = lineglow->out();
    EXPECT_NE(transcript.find("Caption: COM 1  14400/ARQ\n"), std::string::npos) << transcript;
    EXPECT_NE(lineglow->err().find("seeing the traffic of picocom"), std::string::npos);

    std::vector<QImage> images = shots();
    ASSERT_FALSE(images.empty());
    int rdLit = 0, sdLit = 0, withText = 0;
    for (const QImage& shot : images) {
        rdLit += lampLit(shot, kRdColumn);
        sdLit += lampLit(shot, kSdColumn);
        withText += textLineWritten(shot);
    }
    EXPECT_GT(rdLit, 0);
    EXPECT_GT(sdLit, 0);
    EXPECT_GT(withText, 0);  // the connect message in the panel during the calls
    EXPECT_FALSE(textLineWritten(images.front()));  // and not before them
    // Nothing of the run stays in the runtime folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("rt")));
}

class OtherTerminalTest : public RealTerminalTest,
                          public ::testing::WithParamInterface<TerminalProgram> {};

TEST_P(OtherTerminalTest, DialledNumberAndConnectMessageAreSeen) {
    const TerminalProgram& program = GetParam();
    if (!available(program)) GTEST_SKIP() << program.name << " is not installed";
    call(program, true);
    EXPECT_EQ(lineglow->stop(), 0) << lineglow->err();
    std::vector<std::string> log = callLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Dialed: 5551234"), std::string::npos) << log[0];
    EXPECT_EQ(bytesOf(log[0]).first, kTyped) << log[0];
    EXPECT_NE(lineglow->out().find("Caption: COM 1  14400/ARQ\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Programs, OtherTerminalTest, ::testing::Values(kTio, kMinicom, kMiniterm),
                         [](const auto& info) { return std::string(info.param.name); });

// The same scripted call, through the spy and without it: the same bytes, those the line
// carried.
class CallBytesTest : public RealTerminalTest,
                      public ::testing::WithParamInterface<TerminalProgram> {};

TEST_P(CallBytesTest, AreWhatTheLineCarriedWhoeverMakesTheCall) {
    const TerminalProgram& program = GetParam();
    if (!available(program)) GTEST_SKIP() << program.name << " is not installed";
    // The test's own calls on the port cannot be spied.
    const std::vector<bool> spied =
        program.command ? std::vector<bool>{true, false} : std::vector<bool>{false};
    for (bool spy : spied) call(program, spy);
    EXPECT_EQ(lineglow->stop(), 0) << lineglow->err();
    const std::vector<std::string> log = callLog();
    ASSERT_EQ(log.size(), spied.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        const auto [sent, received] = bytesOf(log[i]);
        std::cout << program.name << (spied[i] ? " through the spy" : "") << ": Sent " << sent
                  << ", Recieved " << received << "\n";
        EXPECT_EQ(sent, kTyped) << log[i];
        EXPECT_EQ(received, kReceivedInTheCall) << log[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, CallBytesTest,
                         ::testing::Values(kPicocom, kMinicom, kTio, kMiniterm, kNoProgram),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// A runtime folder as a session has one: the user's alone.
std::string privateFolder(const test::TempDir& dir) {
    std::filesystem::create_directories(dir.file("rt"));
    chmod(dir.file("rt").c_str(), 0700);
    return dir.file("rt");
}

TEST(ModemPtyCommand, RefusesAParallelPort) {
    test::TempDir dir;
    test::BackgroundProgram lineglow(
        LINEGLOW_BINARY,
        {"--modem-pty", "--windir", dir.file("win"), "--progdir", dir.file("prog"), "129"},
        {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + privateFolder(dir)});
    auto said = lineglow.waitForWordAfter("--modem-pty puts a ", std::chrono::seconds(15));
    EXPECT_EQ(said, "serial") << lineglow.err();
    EXPECT_EQ(lineglow.waitForExit(std::chrono::seconds(15)), 1);
}

TEST(ModemPtyCommand, RefusesADeviceOfItsOwn) {
    test::TempDir dir;
    const std::string device = dir.file("ttyUSB9");
    test::BackgroundProgram lineglow(
        LINEGLOW_BINARY,
        {"--modem-pty", "--windir", dir.file("win"), "--progdir", dir.file("prog"), device},
        {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + privateFolder(dir)});
    EXPECT_EQ(lineglow.waitForExit(std::chrono::seconds(15)), 2);
    EXPECT_EQ(lineglow.err(),
              "lineglow: --modem-pty brings its own device; give a port number "
              "(1-4), not " +
                  device + "\n");
}

}  // namespace
}  // namespace lg
