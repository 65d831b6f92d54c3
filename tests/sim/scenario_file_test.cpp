// Scenario files against hostile input: what is no regular file or is too long is refused at
// line 0 without waiting on it, messages never pass on control bytes, and the tick count can
// start anywhere.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/escaped_text.h"
#include "platform/scenario/scenario_parser.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::TempDir;

TEST(ScenarioFile, WhatIsNoRegularFileOfBoundedSizeIsRefusedAtLineZero) {
    ::alarm(30);  // a FIFO or /dev/zero must not hold the load up
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo.scn").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.file("folder.scn"));
    {
        std::ofstream big(dir.file("big.scn"), std::ios::binary);
        const std::string line = "# " + std::string(1021, '.') + "\n";
        for (std::size_t n = 0; n <= kMaxScenarioBytes / line.size(); ++n) big << line;
    }
    struct Case {
        std::string path;
        std::string reason;
    };
    for (const Case& c : {
             Case{dir.file("fifo.scn"), "not a regular file"},
             Case{dir.file("folder.scn"), "not a regular file"},
             Case{"/dev/zero", "not a regular file"},
             Case{dir.file("big.scn"), "larger than 4 MiB"},
             Case{dir.file("missing.scn"), "No such file or directory"},
         }) {
        const ScenarioParseResult result = LoadScenario(c.path);
        EXPECT_FALSE(result.ok()) << c.path;
        EXPECT_EQ(result.error, c.path + ":0: cannot read the scenario file (" + c.reason + ")");
    }
    ::alarm(0);
    dir.write("fine.scn", "at 5 end\n");
    EXPECT_TRUE(LoadScenario(dir.file("fine.scn")).ok());
}

TEST(ScenarioFile, MessagesShowControlBytesAsTheGrammarWritesThem) {
    struct Case {
        std::string text;
        std::string error;
    };
    for (const Case& c : {
             Case{"frob\x1b]0;pwned\x07", "unknown directive 'frob\\x1B]0;pwned\\x07'"},
             Case{"at 1 end now\rt.scn:9: forged", "unexpected 'now\\rt.scn:9: forged'"},
             Case{"at 1 snapshot \"a\\x00b\\x1b[2J.txt\"",
                  "snapshot file 'a\\x00b\\x1B[2J.txt' must end in .png"},
             Case{"at 1 dance\xc2\x9b"
                  "31m",
                  "unknown action 'dance\\xC2\\x9B31m'"},
             Case{"at 1 t\xff\xfe", "unknown action 't\\xFF\\xFE'"},
             Case{"at 1 t\xc3\xa9l\xc3\xa9phone", "unknown action 't\xc3\xa9l\xc3\xa9phone'"},
         }) {
        const ScenarioParseResult result = ParseScenario(c.text, "t.scn");
        EXPECT_EQ(result.error, "t.scn:1: " + c.error);
    }
    // The file name, which comes from the command line, too.
    EXPECT_EQ(ParseScenario("frob", "a\nb.scn").error, "a\\nb.scn:1: unknown directive 'frob'");
}

TEST(ScenarioFile, EscapedTextLeavesPrintableTextAlone) {
    EXPECT_EQ(EscapedForMessage("COM1 \"quoted\" \\ back"), "COM1 \"quoted\" \\ back");
    EXPECT_EQ(EscapedForMessage(std::string("\0\t\x7f", 3)), "\\x00\\t\\x7F");
    EXPECT_EQ(EscapedForMessage("\xe2\x82\xac \xe2\x82"), "\xe2\x82\xac \\xE2\\x82");  // cut euro
    EXPECT_EQ(EscapedForMessage("\xc0\xaf"), "\\xC0\\xAF");  // an overlong '/'
}

TEST(ScenarioFile, TicksDirectiveStartsTheTickCount) {
    const ScenarioParseResult result = ParseScenario("ticks 4294967000\nat 5 end\n", "t.scn");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.scenario->machine.tickBase, 4294967000u);
    EXPECT_EQ(ParseScenario("at 5 end\n", "t.scn").scenario->machine.tickBase, 0u);
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{"ticks 4294967296", "t.scn:1: number out of range '4294967296'"},
             Case{"ticks -1", "t.scn:1: bad number '-1'"},
             Case{"ticks", "t.scn:1: missing tick count"},
             Case{"ticks 5 6", "t.scn:1: unexpected '6'"},
             Case{"at 0 end\nticks 5", "t.scn:2: 'ticks' must come before the first 'at'"},
         }) {
        EXPECT_EQ(ParseScenario(c.text, "t.scn").error, c.error) << c.text;
    }
}

}  // namespace
}  // namespace lg
