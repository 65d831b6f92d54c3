// The connection log survives every ending of the program during a call. Killed (kill -9, a
// power cut), a run leaves the first part of its connection at the end of LINEGLOW.DCD; the next
// start finishes it, so that every line is whole and says that the end was not seen, unless
// another running Lineglow still logs that connection. Ended by SIGTERM, SIGINT or SIGHUP, a run
// ends in order: the connection is logged with its end and the settings are saved.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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
using test::TempDir;

const std::string kIni =
    test::MainSection(1) +
    test::PortSection("COM1",
                      "Log DCD=1\nDCD Interval=1\nLog total bytes=1\nNegotiation Delay=0\n");

// The lines of a file, each with its line end; a last line without one stands as it is.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

class CallLogEndings : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("win"));
        dir.write("win/LINEGLOW.INI", kIni);
    }

    // The emulated PC in real time, in a call from its first second on.
    std::unique_ptr<BackgroundProgram> startCall() {
        dir.write("call.scn", "at 300 line COM1 dcd on\nat 3600000 end\n");
        return start("call.scn", {"--sim-speed", "1"});
    }
    std::unique_ptr<BackgroundProgram> start(const std::string& scenario,
                                             std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--scenario",    dir.file(scenario), "--windir",
                                      dir.file("win"), "--progdir",        dir.file("prog")};
        args.insert(args.end(), extra.begin(), extra.end());
        return std::make_unique<BackgroundProgram>(
            LINEGLOW_BINARY, args, std::vector<std::string>{"QT_QPA_PLATFORM=offscreen"});
    }
    // A normal run without a call, to its end.
    int startAndEnd() {
        dir.write("quiet.scn", "at 1000 end\n");
        auto run = start("quiet.scn");
        return run->waitForExit(30s).value_or(-1);
    }
    std::string log() const {
        return dir.exists("prog/LINEGLOW.DCD") ? dir.read("prog/LINEGLOW.DCD") : std::string();
    }
    std::size_t connectParts() const {
        std::size_t n = 0;
        const std::string text = log();
        for (std::size_t at = text.find("Connected: "); at != std::string::npos;
             at = text.find("Connected: ", at + 1)) {
            ++n;
        }
        return n;
    }
    // Until the run has written the first part of its connection.
    bool waitForConnectPart(std::size_t count) const {
        for (auto until = std::chrono::steady_clock::now() + 20s;
             std::chrono::steady_clock::now() < until;) {
            if (connectParts() >= count) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    TempDir dir;
};

TEST_F(CallLogEndings, FourKillsDuringCallsThenAStartLeaveOnlyWholeLines) {
    for (std::size_t kill = 1; kill <= 4; ++kill) {
        auto run = startCall();
        ASSERT_TRUE(waitForConnectPart(kill)) << run->err();
        run->signal(SIGKILL);
        EXPECT_EQ(run->waitForExit(10s), 128 + SIGKILL);
    }
    EXPECT_EQ(startAndEnd(), 0);

    const std::vector<std::string> lines = LinesOf(log());
    ASSERT_EQ(lines.size(), 4u) << log();
    const std::regex finished(
        "Connected: [0-9/]+ [0-9:]+  End not seen \\(Lineglow stopped during the call\\)\r\n");
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, finished)) << line;
}

TEST_F(CallLogEndings, AConnectionThatAnotherRunStillLogsIsLeftAsItIs) {
    auto logging = startCall();
    ASSERT_TRUE(waitForConnectPart(1)) << logging->err();
    const std::string during = log();
    EXPECT_EQ(startAndEnd(), 0);
    EXPECT_EQ(log(), during) << "the other run's call goes on";

    logging->signal(SIGKILL);
    EXPECT_EQ(logging->waitForExit(10s), 128 + SIGKILL);
    EXPECT_EQ(startAndEnd(), 0);
    EXPECT_EQ(log(), during + "  End not seen (Lineglow stopped during the call)\r\n");
}

struct Ending {
    const char* name;
    int signal;
};

class SignalDuringACall : public CallLogEndings, public ::testing::WithParamInterface<Ending> {};

TEST_P(SignalDuringACall, LogsTheCallWithItsEndAndSavesTheSettings) {
    auto run = startCall();
    ASSERT_TRUE(waitForConnectPart(1)) << run->err();
    std::this_thread::sleep_for(1500ms);
    run->signal(GetParam().signal);
    EXPECT_EQ(run->waitForExit(15s), 0) << run->err();
    EXPECT_EQ(run->out().find("MessageBox["), std::string::npos) << "nobody is asked";

    const std::vector<std::string> lines = LinesOf(log());
    ASSERT_EQ(lines.size(), 1u) << log();
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex("Connected: [0-9/]+ [0-9:]+  Disconnected: [0-9/]+ "
                                              "[0-9:]+  Time=  0:00:0[2-5]  Sent: 0  Recieved: 0 "
                                              "bytes\r\n")))
        << lines[0];
    // The port's settings were written as the close writes them: every key of its section.
    EXPECT_NE(dir.read("win/LINEGLOW.INI").find("NewOrientation="), std::string::npos)
        << dir.read("win/LINEGLOW.INI");
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringACall,
                         ::testing::Values(Ending{"Term", SIGTERM}, Ending{"Interrupt", SIGINT},
                                           Ending{"HangUp", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
