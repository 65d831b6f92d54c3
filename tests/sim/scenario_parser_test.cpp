#include "platform/scenario/scenario_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace lg {
namespace {

Scenario Parse(const std::string& text, const std::string& file = "dir/test.scn") {
    ScenarioParseResult result = ParseScenario(text, file);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.ok() ? *result.scenario : Scenario{};
}

TEST(ScenarioParser, ErrorsNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;  // the whole message after "t.scn:"
    };
    const Case cases[] = {
        {"at 10 dance", "1: unknown action 'dance'"},
        {"# fine\n\nfrobnicate 3", "3: unknown directive 'frobnicate'"},
        {"at 1x0 end", "1: bad number '1x0'"},
        {"at 10 menu twelve", "1: bad number 'twelve'"},
        {"at 10 ring COM1 0", "1: bad ring count '0'"},
        {"at 10 lpt LPT1 data 12", "1: bad number '12' (expected 0x and hexadecimal digits)"},
        {"at 10 lpt LPT1 data 0x100", "1: number out of range '0x100'"},
        {"at 10 hangup COM5", "1: bad port 'COM5' (expected COM1 to COM4)"},
        {"at 10 line LPT1 dcd on", "1: bad port 'LPT1' (expected COM1 to COM4)"},
        {"at 10 lpt COM1 data 0x01", "1: bad port 'COM1' (expected LPT1 to LPT3)"},
        {"at 10 line COM1 dtr on", "1: bad line name 'dtr' (expected cts|dsr|dcd|ri)"},
        {"at 10 line COM1 dcd maybe", "1: bad line state 'maybe' (expected on|off|auto)"},
        {"at 20 end\nat 10 end", "2: time goes backwards (10 after 20)"},
        {"at 0 end\nmachine COM2 8250", "2: 'machine' lines must come before the first 'at'"},
        {"at 10 receive COM1 \"abc", "1: unterminated string"},
        {"at 10 receive COM1 \"a\\qb\"", "1: bad escape '\\q'"},
        {"at 10 receive COM1 \"\\x4\"",
         "1: bad escape '\\x4\"' (\\x takes two hexadecimal digits)"},
        {"at 10 receive COM1 abc", "1: expected a quoted text"},
        {"at 10 program write \"x\" extra", "1: unexpected 'extra'"},
        {"at 10 program run",
         "1: unknown action 'program run' (program takes open, write or close)"},
        {"at 10 answer maybe", "1: bad answer 'maybe' (expected yes|no)"},
        {"at 10 ring", "1: missing port"},
        {"at", "1: missing time in milliseconds"},
        {"at 10 snapshot shot.bmp", "1: snapshot file 'shot.bmp' must end in .png"},
        {"machine COM2 16650", "1: bad UART model '16650' (expected 8250|16450|16550|16550A|none)"},
        {"machine COM2 8250 irq 16", "1: number out of range '16'"},
        {"machine LPT2 present irq 7", "1: unexpected 'irq' (LPT lines take base)"},
        {"windows 3", "1: bad version '3' (expected M.mm)"},
        {"dos 6.225", "1: bad version '6.225' (expected M.mm)"},
        {"start 2024-02-30 10:00:00", "1: bad date '2024-02-30'"},
        {"start 2024-02-01 24:00:00", "1: bad time '24:00:00'"},
        {"at 10 ring COM2 1", "1: COM2 has no modem (the modem is on COM1)"},
        {"machine COM3 16550A base 0x3F8", "1: COM1 and COM3 use the same I/O addresses"},
        {"at 10 click", "1: missing control id"},
        {"at 10 click 65536", "1: number out of range '65536'"},
        {"at 10 text 224 25", "1: expected a quoted text"},
        {"at 10 scroll 314 up",
         "1: bad scroll code 'up' (expected lineup|linedown|pageup|pagedown|top|bottom|endscroll)"},
        {"at 10 key F2", "1: bad key 'F2' (expected F1)"},
        {"at 10 ok now", "1: unexpected 'now'"},
        {"at 10 dump", "1: missing dump file"},
        {"at 10 colour 255 0", "1: missing blue"},
        {"at 10 colour 256 0 0", "1: number out of range '256'"},
        {"at 10 colour red", "1: bad number 'red'"},
        {"at 10 mouse drag 1 2", "1: bad mouse action 'drag' (expected click)"},
        {"at 10 mouse click 68", "1: missing y"},
        {"at 10 mouse click 68 8 shift", "1: unexpected 'shift' (mouse click takes ctrl)"},
        {"at 10 mouse click 68 8 ctrl now", "1: unexpected 'now'"},
        {"at 10 history", "1: missing history file"},
        {"at 10 history day.txt", "1: history file 'day.txt' must end in .csv"},
    };
    for (const Case& c : cases) {
        const ScenarioParseResult result = ParseScenario(c.text, "t.scn");
        EXPECT_FALSE(result.ok()) << c.text;
        EXPECT_EQ(result.error, std::string("t.scn:") + c.error) << c.text;
    }
}

TEST(ScenarioParser, GarbageIsAnErrorNotACrash) {
    const std::string inputs[] = {
        std::string("\0\x01\xff\xfe machine", 12),
        "at 10 receive COM1 \"ends in a backslash\\",
        "at 10 receive COM1 \"\\x",
        "at 10 receive COM1 \"",
        "at 18446744073709551616 end",
        "machine",
        "machine LPT",
        "start 2024-1-1 1:2:3",
        "windows .",
        "at 10 " + std::string(100000, 'x'),
        std::string(5000, '\n') + "at 1 nothing",
    };
    for (const std::string& input : inputs) {
        const ScenarioParseResult result = ParseScenario(input, "g.scn");
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error.rfind("g.scn:", 0), 0u) << result.error;
        EXPECT_LT(result.error.size(), 200u);
    }
    EXPECT_EQ(ParseScenario(inputs[10], "g.scn").error, "g.scn:5001: unknown action 'nothing'");
}

TEST(ScenarioParser, MissingFileIsAnError) {
    const ScenarioParseResult result = LoadScenario("/nonexistent/dir/none.scn");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error.rfind("/nonexistent/dir/none.scn:0: ", 0), 0u) << result.error;
}

TEST(ScenarioParser, TextEscapes) {
    const Scenario s = Parse(R"(at 0 receive COM1 "a\r\n\t\\\"\x41\x7f# not a comment")");
    ASSERT_EQ(s.actions.size(), 1u);
    EXPECT_EQ(s.actions[0].text, "a\r\n\t\\\"A\x7f# not a comment");
}

TEST(ScenarioParser, MachineLinesAndDirectives) {
    const Scenario s = Parse(
        "# a machine of its own\r\n"
        "machine COM1 8250 irq 5\n"
        "machine com3 16550 base 0x3e8\n"
        "machine COM2 none\n"
        "machine LPT1 none\n"
        "machine LPT2 present base 0x3BC\n"
        "modem COM3\n"
        "windows 3.95\n"
        "dos 7.1\n"
        "start 2024-03-01 23:59:58\n");
    const MachineConfig& m = s.machine;
    EXPECT_EQ(m.com[0].type, UartType::Uart8250);
    EXPECT_EQ(m.com[0].base, 0x3F8) << "the standard base when none is named";
    EXPECT_EQ(m.com[0].irq, 5);
    EXPECT_EQ(m.com[1].type, UartType::None);
    EXPECT_EQ(m.com[2].type, UartType::Uart16550);
    EXPECT_EQ(m.com[2].base, 0x3E8);
    EXPECT_EQ(m.com[3].type, UartType::None);
    EXPECT_FALSE(m.lpt[0].present);
    EXPECT_TRUE(m.lpt[1].present);
    EXPECT_EQ(m.lpt[1].base, 0x3BC);
    EXPECT_EQ(m.modemPort, 3);
    EXPECT_EQ(m.windows, (VersionNumber{3, 95}));
    EXPECT_EQ(m.dos, (VersionNumber{7, 10}));
    ASSERT_TRUE(m.start.has_value());
    EXPECT_EQ(*m.start, (DateTime{2024, 3, 1, 5, 23, 59, 58, 0})) << "a Friday";
}

TEST(ScenarioParser, DefaultsWithoutDirectives) {
    const Scenario s = Parse("at 5 end\n");
    EXPECT_EQ(s.machine.com[0].type, UartType::Uart16550A);
    EXPECT_EQ(s.machine.com[1].type, UartType::Uart16550A);
    EXPECT_EQ(s.machine.com[2].type, UartType::None);
    EXPECT_TRUE(s.machine.lpt[0].present);
    EXPECT_EQ(s.machine.modemPort, 1);
    EXPECT_EQ(s.machine.windows, (VersionNumber{3, 10}));
    EXPECT_EQ(s.machine.dos, (VersionNumber{6, 22}));
    EXPECT_FALSE(s.machine.start.has_value());
}

TEST(ScenarioParser, EveryActionWithItsArguments) {
    const Scenario s = Parse(
        "at 0 line COM2 ri on\n"
        "at 0 lpt LPT1 status 0x7F\n"
        "at 0 receive COM2 \"\"\n"
        "at 10 ring COM1 3\n"
        "at 10 hangup com1\n"
        "at 10 program open COM2\n"
        "at 10 program write \"ATZ\\r\"\n"
        "at 10 program close\n"
        "at 20 answer no\n"
        "at 20 close\n"
        "at 20 endsession\n"
        "at 20 menu 300\n"
        "at 20 snapshot shots/panel 1.png\n"
        "at 20 snapshot /tmp/abs.PNG\n"
        "at 30 end\n");
    ASSERT_EQ(s.actions.size(), 15u);
    const auto& a = s.actions;
    EXPECT_EQ(a[0].kind, ActionKind::Line);
    EXPECT_EQ(a[0].port, 2);
    EXPECT_EQ(a[0].statusLine, StatusLine::Ri);
    EXPECT_EQ(a[0].drive, LineDrive::On);
    EXPECT_EQ(a[1].lptRegister, LptRegister::Status);
    EXPECT_EQ(a[1].value, 0x7F);
    EXPECT_EQ(a[2].text, "");
    EXPECT_EQ(a[3].count, 3);
    EXPECT_EQ(a[4].kind, ActionKind::Hangup);
    EXPECT_EQ(a[5].kind, ActionKind::ProgramOpen);
    EXPECT_EQ(a[6].text, "ATZ\r");
    EXPECT_EQ(a[7].kind, ActionKind::ProgramClose);
    EXPECT_FALSE(a[8].yes);
    EXPECT_EQ(a[11].menuId, 300);
    EXPECT_EQ(a[12].text, "dir/shots/panel 1.png") << "relative to the scenario's folder";
    EXPECT_EQ(a[13].text, "/tmp/abs.PNG");
    EXPECT_EQ(a[14].kind, ActionKind::End);
    EXPECT_EQ(a[14].line, 15);
    EXPECT_EQ(a[14].at, 30u);
}

TEST(ScenarioParser, DialogActionsWithTheirArguments) {
    const Scenario s = Parse(
        "at 0 click 254\n"
        "at 0 text 202 \"AT&F\\r\"\n"
        "at 0 scroll 314 pagedown\n"
        "at 0 select 103 \"[media]\"\n"
        "at 0 dblclick 102 \"ring.wav\"\n"
        "at 0 key F1\n"
        "at 0 ok\n"
        "at 0 cancel\n"
        "at 0 dump dumps/setup.txt\n"
        "at 0 colour 255 128 0\n"
        "at 0 colour cancel\n");
    ASSERT_EQ(s.actions.size(), 11u);
    const auto& a = s.actions;
    EXPECT_EQ(a[0].kind, ActionKind::Click);
    EXPECT_EQ(a[0].controlId, 254);
    EXPECT_EQ(a[1].text, "AT&F\r");
    EXPECT_EQ(a[2].code, 3) << "SB_PAGEDOWN";
    EXPECT_EQ(a[3].kind, ActionKind::Select);
    EXPECT_EQ(a[3].text, "[media]");
    EXPECT_EQ(a[4].kind, ActionKind::DoubleClick);
    EXPECT_EQ(a[5].code, 0x70) << "VK_F1";
    EXPECT_EQ(a[6].kind, ActionKind::Ok);
    EXPECT_EQ(a[7].kind, ActionKind::Cancel);
    EXPECT_EQ(a[8].text, "dir/dumps/setup.txt");
    EXPECT_EQ(a[9].colour, std::optional<std::uint32_t>(0x0080FF));
    EXPECT_FALSE(a[10].colour.has_value());
    for (const auto& action : a) EXPECT_FALSE(ActionNeedsEmulatedPc(action)) << action.line;
}

TEST(ScenarioParser, MouseClicksOnTheMainWindow) {
    const Scenario s = Parse("at 0 mouse click 68 8\nat 0 mouse click 94 18 ctrl\n");
    ASSERT_EQ(s.actions.size(), 2u);
    EXPECT_EQ(s.actions[0].kind, ActionKind::Mouse);
    EXPECT_EQ(s.actions[0].x, 68);
    EXPECT_EQ(s.actions[0].y, 8);
    EXPECT_FALSE(s.actions[0].ctrl);
    EXPECT_TRUE(s.actions[1].ctrl);
    EXPECT_FALSE(CheckScenarioForHost(s).has_value()) << "a host run takes them too";
}

TEST(ScenarioParser, HistoryExportsGoBesideTheScenario) {
    const Scenario s = Parse("at 0 history day one.CSV\nat 0 history \"/tmp/x.csv\"\n");
    ASSERT_EQ(s.actions.size(), 2u);
    EXPECT_EQ(s.actions[0].kind, ActionKind::History);
    EXPECT_EQ(s.actions[0].text, "dir/day one.CSV");
    EXPECT_EQ(s.actions[1].text, "/tmp/x.csv");
    EXPECT_FALSE(CheckScenarioForHost(s).has_value());
}

TEST(ScenarioParser, EqualTimesKeepFileOrder) {
    const Scenario s = Parse("at 100 menu 1\nat 100 menu 2\n# between\nat 100 menu 3\n");
    ASSERT_EQ(s.actions.size(), 3u);
    EXPECT_EQ(s.actions[0].menuId, 1);
    EXPECT_EQ(s.actions[1].menuId, 2);
    EXPECT_EQ(s.actions[2].menuId, 3);
    EXPECT_EQ(s.actions[2].line, 4);
}

TEST(ScenarioParser, HostRunsRefuseMachineActions) {
    const Scenario hostOnly =
        Parse("at 0 answer yes\nat 1 menu 300\nat 2 snapshot a.png\nat 3 end\n");
    EXPECT_FALSE(CheckScenarioForHost(hostOnly).has_value());

    const Scenario needsPc =
        Parse("at 0 menu 300\nat 5 program open COM1\nat 6 receive COM1 \"x\"\n");
    const auto error = CheckScenarioForHost(needsPc);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->rfind("dir/test.scn:2: 'program open' needs the emulated PC", 0), 0u)
        << *error;

    int needing = 0;
    for (const auto& action : Parse("at 0 line COM1 cts on\nat 0 lpt LPT1 data 0x01\n"
                                    "at 0 ring COM1 1\nat 0 hangup COM1\nat 0 program close\n"
                                    "at 0 close\nat 0 endsession\nat 0 end\n")
                                  .actions) {
        if (ActionNeedsEmulatedPc(action)) ++needing;
    }
    EXPECT_EQ(needing, 5);
}

}  // namespace
}  // namespace lg
