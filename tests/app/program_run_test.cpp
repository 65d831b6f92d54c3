// The program on the emulated PC from start to end: calls, logs, the port check at start, the
// close question, the settings file written at exit.
#include <gtest/gtest.h>

#include <regex>

#include "settings/settings_file.h"
#include "sim_rig.h"
#include "support/ini_text.h"

namespace lg {
namespace {

using test::SimRig;

const std::string kLoggingIni =
    test::MainSection(1) + test::PortSection("COM1",
                                             "Log RI=1\n"
                                             "Log DCD=1\n"
                                             "Dial number=1\n"
                                             "Log total bytes=1\n"
                                             "Negotiation Delay=0\n"
                                             "RIPlaySound=1\n"
                                             "RISound=/sounds/ring.wav\n");

TEST(ProgramRun, ThreeRingsThenSilenceGiveOneCallLine) {
    SimRig rig;
    rig.writeIni(kLoggingIni);
    rig.run(
        "start 2005-01-01 09:03:07\n"
        "at 1000 ring COM1 3\n"
        // The third ring ends at 15 s; its line is due 10 s after that ring began.
        "at 40000 end\n");
    EXPECT_EQ(rig.ringLog(), "Call: 1/1/5 09:03:08   Signals= 3\r\n");
    EXPECT_EQ(rig.linesStartingWith("Sound: /sounds/ring.wav").size(), 3u);
}

TEST(ProgramRun, TenMinuteCallDialledByAnotherProgram) {
    SimRig rig;
    rig.writeIni(kLoggingIni);
    rig.run(
        "start 2026-03-09 08:00:00\n"
        "at 1000 program open COM1\n"
        "at 2000 program write \"ATDT5551234\\r\"\n"
        "at 10000 receive COM1 \"HELLO\"\n"
        "at 11000 program write \"WORLD!\"\n"
        "at 604515 hangup COM1\n"
        "at 606000 program close\n"
        "at 607000 end\n");
    std::string log = rig.connectionLog();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        log, m,
        std::regex("Connected: 3/9/26 08:00:0[45]  Disconnected: 3/9/26 08:10:0[456]"
                   "  Time=  0:(\\d\\d):(\\d\\d)  Dialed: 5551234    Sent: (\\d+)"
                   "  Recieved: (\\d+) bytes\r\n")))
        << log;
    int seconds = std::stoi(m[1]) * 60 + std::stoi(m[2]);
    EXPECT_NEAR(seconds, 600, 1);
    EXPECT_EQ(std::stoi(m[3]), 6);  // "WORLD!"
    // What the line carried between the carrier's edges: the modem's "CONNECT 14400/ARQ" framed
    // by CR LF and "HELLO"; "NO CARRIER" came after the carrier went.
    EXPECT_EQ(std::stoi(m[4]), 21 + 5);
    // No interception survives the program.
    EXPECT_EQ(rig.readEntryAfter, rig.readEntryBefore);
    EXPECT_EQ(rig.writeEntryAfter, rig.writeEntryBefore);
}

TEST(ProgramRun, ShortCarrierIsNotLogged) {
    SimRig rig;
    rig.writeIni(kLoggingIni + "DCD Interval=30\n");
    rig.run(
        "at 1000 line COM1 dcd on\n"
        "at 21000 line COM1 dcd off\n"
        "at 90000 end\n");
    EXPECT_FALSE(rig.progdir.exists("LINEGLOW.DCD"));
}

TEST(ProgramRun, ClosingDuringACallAsksAndNoKeepsItRunning) {
    SimRig rig;
    rig.writeIni(kLoggingIni + "DCD Interval=1\n");
    rig.run(
        "at 1000 line COM1 dcd on\n"
        "at 4000 answer no\n"
        "at 4000 close\n"
        "at 9000 line COM1 dcd off\n"
        "at 12000 end\n");
    EXPECT_EQ(rig.linesStartingWith("MessageBox[Lineglow]: Still connected! Exit Lineglow "
                                    "anyway? -> No")
                  .size(),
              1u);
    // The tick went on after the answer: the connection was completed in the log.
    EXPECT_NE(rig.connectionLog().find("Disconnected: "), std::string::npos);
}

TEST(ProgramRun, EndDuringACallIsAnsweredYes) {
    SimRig rig;
    rig.writeIni(kLoggingIni);
    rig.run("at 1000 line COM1 dcd on\nat 3000 end\n");
    EXPECT_EQ(rig.linesStartingWith("MessageBox[Lineglow]: Still connected! Exit Lineglow "
                                    "anyway? -> Yes")
                  .size(),
              1u);
    EXPECT_FALSE(rig.mainWindowLeft);
}

struct StartCase {
    const char* name;
    const char* machine;
    std::vector<std::string> args;
    std::vector<std::string> messages;  // message boxes, in order
    const char* defaultPortLine;        // in LINEGLOW.INI after the run; nullptr: none
};

class PortCheckAtStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(PortCheckAtStart, MessagesAndTheNextStartsPort) {
    const StartCase& c = GetParam();
    // The user's "Show Logo at Startup" survives the early exit: the default, and a stored 0.
    for (const char* showLogo : {"", "0"}) {
        SCOPED_TRACE(showLogo);
        SimRig rig;
        if (*showLogo) {
            rig.writeIni(std::string("[LineglowMonitor: Main]\nShow Logo at Startup=") + showLogo +
                         "\n");
        }
        rig.run(std::string(c.machine) + "at 5000 end\n", c.args);
        std::vector<std::string> boxes;
        for (const std::string& line : rig.linesStartingWith("MessageBox[")) {
            boxes.push_back(line);
        }
        EXPECT_EQ(boxes, c.messages);
        std::string ini = rig.ini();
        if (c.defaultPortLine) {
            EXPECT_NE(ini.find(c.defaultPortLine), std::string::npos) << ini;
        } else {
            EXPECT_EQ(ini.find("Default Port="), std::string::npos) << ini;
        }
        std::string logoLine = std::string("Show Logo at Startup=") + (*showLogo ? showLogo : "1");
        EXPECT_NE(ini.find(logoLine), std::string::npos) << ini;
        EXPECT_FALSE(rig.mainWindowLeft);
    }
}

TEST(ProgramRun, StartAfterTheParallelPortWasFoundKeepsTheSplashOff) {
    const std::string machine = "machine COM1 none\nmachine COM2 none\n";
    SimRig check;
    check.writeIni(test::MainSection());
    check.run(machine + "at 5000 end\n", {"-AUTOCHECK"});
    SimRig next;
    next.writeIni(check.ini());
    next.progdir.write("lineglow.wav", "RIFF");  // played with the splash, if it came
    next.run(machine + "at 5000 end\n");
    ASSERT_FALSE(next.linesStartingWith("Caption: ").empty());
    EXPECT_EQ(next.linesStartingWith("Caption: ").front(), "Caption: LPT 1");
    EXPECT_TRUE(next.linesStartingWith("Sound: ").empty());
}

// clang-format off
const StartCase kStartCases[] = {
    {"NoSerialPortButLpt1", "machine COM1 none\nmachine COM2 none\n", {"-AUTOCHECK"},
     {"MessageBox[Lineglow]: No serial ports available! Lineglow will try parallel ports. -> OK"},
     "Default Port=129"},
    {"OnlyLpt2", "machine COM1 none\nmachine COM2 none\nmachine LPT1 none\nmachine LPT2 present\n",
     {"-autocheck"},
     {"MessageBox[Lineglow]: No serial ports available! Lineglow will try parallel ports. -> OK"},
     "Default Port=130"},
    {"NoPortAtAll", "machine COM1 none\nmachine COM2 none\nmachine LPT1 none\n", {"-AUTOCHECK"},
     {"MessageBox[Lineglow]: No serial ports available! Lineglow will try parallel ports. -> OK",
      "MessageBox[Lineglow]: No port available! Lineglow will not start. -> OK"},
     nullptr},
    {"AbsentCommandLinePort", "", {"3", "-AUTOCHECK"},
     {"MessageBox[Lineglow]: Port not available! Lineglow will not start. -> OK"}, nullptr},
    {"InvalidCommandLinePort", "", {"-AUTOCHECK", "7"},
     {"MessageBox[Lineglow]: Port not available! Lineglow will not start. -> OK"}, nullptr},
    {"Windows30", "windows 3.00\n", {"1"},
     {"MessageBox[Lineglow]: Lineglow is not compatible with Windows older than 3.1!  "
      "Lineglow will not start. -> OK"},
     nullptr},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Starts, PortCheckAtStart, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramRun, CommandLinePortWithTheSwitchIsWatched) {
    for (std::vector<std::string> args : {std::vector<std::string>{"3", "-AUTOCHECK"},
                                          std::vector<std::string>{"-AUTOCHECK", "3"}}) {
        SimRig rig;
        rig.run("machine COM3 16450\nat 2000 end\n", args);
        EXPECT_TRUE(rig.linesStartingWith("MessageBox[").empty());
        EXPECT_EQ(rig.linesStartingWith("Caption: COM 3 ").size(), 1u);
        EXPECT_NE(rig.ini().find("Default Port=3"), std::string::npos);
    }
}

TEST(ProgramRun, NoSettingsFileIsCreatedAtExitInKeyOrder) {
    SimRig rig;
    rig.run("at 2000 end\n", {"2"});
    std::string expected =
        "[LineglowMonitor: Main]\nDefault Port=2\nShow Logo at Startup=1\n\n"
        "[LineglowMonitor on COM2]\n";
    std::string ini = rig.ini();
    ASSERT_EQ(ini.substr(0, expected.size()), expected) << ini;
    std::vector<std::string> keys;
    std::regex keyLine("\n([^=\n\\[]+)=");
    std::string section = ini.substr(expected.size() - 1);
    for (std::sregex_iterator it(section.begin(), section.end(), keyLine), end; it != end; ++it) {
        keys.push_back((*it)[1]);
    }
    std::vector<std::string> order;
    for (const SettingKey& key : SerialSettingKeys()) order.emplace_back(key.name);
    EXPECT_EQ(keys, order);
    EXPECT_NE(ini.find("Dial Number=0"), std::string::npos);
}

TEST(ProgramRun, RefusedTimerEndsTheProgram) {
    SimRig rig;
    rig.configure = [](WindowSystem& windows) { windows.setTimerLimit(1); };
    rig.run("at 60000 snapshot late.png\nat 60000 end\n", {"1"});
    std::vector<std::string> boxes = rig.linesStartingWith("MessageBox[");
    ASSERT_FALSE(boxes.empty());
    for (const std::string& box : boxes) {
        EXPECT_EQ(box,
                  "MessageBox[Lineglow]: All timer resources in use! Lineglow will "
                  "terminate. -> OK");
    }
    // The program quit at once: no close handler ran, nothing was saved.
    EXPECT_TRUE(rig.linesStartingWith("Help: ").empty());
    EXPECT_FALSE(rig.windir.exists("LINEGLOW.INI"));
}

TEST(ProgramRun, AutomaticExitAfterCarrierLoss) {
    SimRig rig;
    rig.writeIni(kLoggingIni + "CD Auto Exit=1\nCD Auto Exit Delay=30\n");
    rig.run(
        "at 1000 line COM1 dcd on\n"
        "at 5000 line COM1 dcd off\n"
        "at 100000 end\n");
    // The program ended by itself 30 s after the carrier went, long before "end".
    EXPECT_FALSE(rig.mainWindowLeft);
    EXPECT_TRUE(rig.linesStartingWith("MessageBox[").empty());
    EXPECT_NE(rig.ini().find("CD Auto Exit=1"), std::string::npos);
}

}  // namespace
}  // namespace lg
