// The program's own parameters: the port, the switch, and what is ignored.
#include <gtest/gtest.h>

#include "start_up/command_line.h"

namespace lg {
namespace {

TEST(ProgramParameters, PortSwitchAndIgnoredParameters) {
    struct Case {
        std::vector<std::string> args;
        std::int16_t port;
        bool autoCheck;
        std::vector<std::string> ignored;
    };
    const Case cases[] = {
        {{}, -99, false, {}},
        {{"3", "-AUTOCHECK"}, 3, true, {}},
        {{"-autocheck", "131"}, 131, true, {}},
        {{"5"}, -89, false, {"5"}},
        {{"abc"}, -99, false, {"abc"}},
        {{"abc", "2"}, 2, false, {"abc"}},
        {{"1", "2"}, 1, false, {"2"}},  // with two numbers the first one counts
        {{"7", "2"}, -89, false, {"7", "2"}},
        {{"2", "-AUTOCHECK", "4"}, 2, true, {"4"}},  // only two parameters are read
        {{"x", "y", "-AUTOCHECK"}, -99, false, {"x", "y", "-AUTOCHECK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.CommandLinePort, c.port);
        EXPECT_EQ(line.autoPortCheck, c.autoCheck);
        EXPECT_EQ(line.ignored, c.ignored);
    }
}

TEST(ProgramParameters, NoteNamesWhatWasIgnoredAndThePortWatched) {
    EXPECT_EQ(IgnoredParametersNote(ParseCommandLine({"2"}), 2), "");
    const std::string tail =
        " (the command line takes one port, 1-4 for COM1-COM4 or 129-131 for LPT1-LPT3, and "
        "-AUTOCHECK); ";
    EXPECT_EQ(IgnoredParametersNote(ParseCommandLine({"5"}), 130),
              "lineglow: ignored \"5\"" + tail + "watching LPT2 instead");
    EXPECT_EQ(IgnoredParametersNote(ParseCommandLine({"abc", "-x"}), 0),
              "lineglow: ignored \"abc\", \"-x\"" + tail +
                  "no port is watched: choose one in the system menu");
    EXPECT_EQ(IgnoredParametersNote(ParseCommandLine({"1", "2"}), 1),
              "lineglow: ignored \"2\"" + tail + "watching COM1");
}

}  // namespace
}  // namespace lg
