// The lineglow program started from the command line with scenarios, as scripts use it.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <sstream>

#include "run_binary.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::RunLineglow;
using test::TempDir;

class CommandLine : public ::testing::Test {
  protected:
    std::vector<std::string> scenarioArgs(const std::string& scenario,
                                          std::vector<std::string> more = {}) {
        dir.write("run.scn", scenario);
        std::vector<std::string> args = {"--scenario", dir.file("run.scn"), "--sim-speed",
                                         "max",        "--windir",          dir.file("win"),
                                         "--progdir",  dir.file("prog")};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    TempDir dir;
};

TEST_F(CommandLine, ScenarioRunPrintsItsTranscriptAndEndsWithZero) {
    auto result = RunLineglow(scenarioArgs("at 1000 ring COM1 1\nat 3000 end\n", {"1"}));
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Caption: COM 1 \n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Sound: " + dir.file("prog") + "/lineglow.wav\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("Help: lineglow.hlp QUIT\n"), std::string::npos);
    EXPECT_TRUE(dir.exists("win/LINEGLOW.INI"));
}

TEST_F(CommandLine, BadScenariosAreRefusedWithTheirLine) {
    struct Case {
        const char* scenario;
        const char* error;  // after "FILE:"
    };
    const Case cases[] = {
        {"at 100 end\nat 50 close\n", ":2: "},
        {"at 100 dance\n", ":1: "},
        {"at 1000 close\nmachine COM3 8250\n", ":2: "},
        {"at 10 receive COM1 \"open\n", ":1: "},
    };
    for (const Case& c : cases) {
        auto result = RunLineglow(scenarioArgs(c.scenario));
        EXPECT_EQ(result.status, 2) << c.scenario;
        EXPECT_EQ(result.err.rfind(dir.file("run.scn") + c.error, 0), 0u) << result.err;
        EXPECT_FALSE(dir.exists("win/LINEGLOW.INI"));
    }
}

TEST_F(CommandLine, HostScenarioTakesOnlyProgramActions) {
    auto result =
        RunLineglow(scenarioArgs("at 100 ring COM1 2\nat 200 end\n", {"--machine", "host"}));
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(":1: "), std::string::npos) << result.err;
}

TEST_F(CommandLine, MissingScenarioFileAndUnknownOption) {
    auto missing = RunLineglow({"--scenario", dir.file("none.scn")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("none.scn:0: "), std::string::npos) << missing.err;
    auto unknown = RunLineglow({"--frobnicate"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("lineglow: "), std::string::npos);
    auto help = RunLineglow({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--scenario"), std::string::npos);
}

TEST_F(CommandLine, HelpFitsEightyColumnsAndAnErrorGivesOneHint) {
    auto help = RunLineglow({"--help"});
    ASSERT_EQ(help.status, 0);
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;

    for (const char* wrong : {"--frobnicate", "--windir"}) {
        auto result = RunLineglow({wrong});
        EXPECT_EQ(result.status, 2);
        std::size_t hints = 0;
        for (std::size_t at = result.err.find("--help"); at != std::string::npos;
             at = result.err.find("--help", at + 1)) {
            ++hints;
        }
        EXPECT_EQ(hints, 1u) << result.err;
    }
}

// As over SSH: no X or Wayland display, no Qt platform chosen.
const test::Environment kNoDisplay = {{"DISPLAY", std::nullopt},
                                      {"WAYLAND_DISPLAY", std::nullopt},
                                      {"QT_QPA_PLATFORM", std::nullopt}};

TEST_F(CommandLine, AnswersWithoutADisplay) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* out;  // the start of standard output
        const char* err;  // found in standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: lineglow ", ""},
        {{"1", "--version"}, 0, "lineglow 1.", ""},
        {{"--colour"}, 2, "", "lineglow: unknown option \"--colour\""},
        {{"--sim-speed", "fast"}, 2, "", "lineglow: --sim-speed needs"},
        {{"--scenario", "/no/such.scn"}, 2, "", "/no/such.scn:0: cannot read the scenario file"},
        {{"--machine", "host", "1"}, 1, "", "lineglow: there is no display to show the window on"},
        {{"--demo"}, 1, "", "lineglow: there is no display to show the window on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        auto result = RunLineglow(c.args, kNoDisplay);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(result.out.rfind(c.out, 0), 0u) << result.out;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
}

TEST_F(CommandLine, QtOptionsChooseThePlatformInEitherForm) {
    for (const char* option : {"-platform", "--platform"}) {
        SCOPED_TRACE(option);
        auto result =
            RunLineglow(scenarioArgs("at 500 end\n", {option, "offscreen", "1"}), kNoDisplay);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find("Caption: COM 1 \n"), std::string::npos) << result.out;
    }
}

TEST_F(CommandLine, ParametersThatAreNoPortAreNamedWithThePortWatchedInstead) {
    std::filesystem::create_directories(dir.file("win"));
    dir.write("win/LINEGLOW.INI", "[LineglowMonitor: Main]\nDefault Port=2\n");
    const std::string tail =
        " (the command line takes one port, 1-4 for COM1-COM4 or 129-131 for LPT1-LPT3, and "
        "-AUTOCHECK); ";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"5"}, "lineglow: ignored \"5\"" + tail + "watching COM2 instead\n"},
        {{"abc"}, "lineglow: ignored \"abc\"" + tail + "watching COM2 instead\n"},
        {{"3", "129"}, "lineglow: ignored \"129\"" + tail + "watching COM3\n"},
        {{"2"}, ""},
    };
    for (const auto& [program, note] : cases) {
        SCOPED_TRACE(program.front());
        auto result = RunLineglow(scenarioArgs("at 500 end\n", program));
        EXPECT_EQ(result.status, 0) << result.err;
        if (note.empty()) {
            EXPECT_EQ(result.err.find("lineglow: ignored"), std::string::npos) << result.err;
        } else {
            EXPECT_NE(result.err.find(note), std::string::npos) << result.err;
        }
    }
}

TEST_F(CommandLine, SnapshotsShowEachLayoutAtItsSize) {
    struct Case {
        int layout;
        int width, height;  // client area
    };
    // Window sizes of the layouts less the border and the caption; the icon is 32 x 32.
    const Case cases[] = {{1, 98, 67},  {2, 181, 37}, {3, 102, 24},
                          {4, 121, 24}, {5, 171, 24}, {-3, 32, 32}};
    std::filesystem::create_directories(dir.file("win"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        dir.write("win/LINEGLOW.INI",
                  "[LineglowMonitor on COM1]\nNewOrientation=" + std::to_string(c.layout) + "\n");
        auto result = RunLineglow(
            scenarioArgs("at 4000 snapshot " + dir.file("shot.png") + "\nat 4000 end\n", {"1"}));
        ASSERT_EQ(result.status, 0) << result.err;
        QImage shot(QString::fromStdString(dir.file("shot.png")));
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.width(), c.width);
        EXPECT_EQ(shot.height(), c.height);
    }
}

}  // namespace
}  // namespace lg
