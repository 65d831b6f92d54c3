// The "window" actions of scenarios: other programs' windows on the emulated desktop.
#include <gtest/gtest.h>

#include "platform/messages.h"
#include "platform/scenario/scenario_parser.h"

namespace lg {
namespace {

TEST(ScenarioWindows, ActionsWithTheirArguments) {
    const ScenarioParseResult result = ParseScenario(
        "at 0 window term open 10 20 500 300\n"
        "at 0 window find open 30 40 200 100 dialog owner term \"Find text\"\n"
        "at 0 window box open 0 0 50 60 owner term\n"
        "at 1 window term move 5 6\n"
        "at 2 window term size 400 250\n"
        "at 3 window lineglow activate\n"
        "at 4 window term snapshot shots/term.png\n"
        "at 5 window find close\n"
        "at 6 window term minimize\n",
        "dir/t.scn");
    ASSERT_TRUE(result.ok()) << result.error;
    const auto& a = result.scenario->actions;
    ASSERT_EQ(a.size(), 9u);
    EXPECT_EQ(a[0].kind, ActionKind::Window);
    EXPECT_EQ(a[0].windowName, "term");
    EXPECT_EQ(a[0].windowTitle, "term") << "the name stands for a missing title";
    EXPECT_EQ((Rect{a[0].x, a[0].y, a[0].x + a[0].width, a[0].y + a[0].height}),
              (Rect{10, 20, 510, 320}));
    EXPECT_EQ(a[0].windowStyle & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    EXPECT_EQ(a[1].windowStyle, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(a[1].windowOwner, "term");
    EXPECT_EQ(a[1].windowTitle, "Find text");
    EXPECT_EQ(a[2].windowOwner, "term");
    EXPECT_EQ(a[3].windowVerb, WindowVerb::Move);
    EXPECT_EQ(a[3].x, 5);
    EXPECT_EQ(a[4].height, 250);
    EXPECT_EQ(a[5].windowName, "lineglow");
    EXPECT_EQ(a[6].text, "dir/shots/term.png");
    EXPECT_TRUE(ActionNeedsEmulatedPc(a[0]));
    EXPECT_TRUE(OpensWindows(*result.scenario));
    EXPECT_FALSE(OpensWindows(*ParseScenario("at 0 menu 300\nat 1 end\n", "t.scn").scenario));
}

TEST(ScenarioWindows, Errors) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"at 0 window term fly",
         "1: bad window action 'fly' (expected "
         "open|activate|minimize|restore|move|size|close|snapshot)"},
        {"at 0 window a.b open 0 0 1 1",
         "1: bad window name 'a.b' (letters, digits, - and _, at most 32)"},
        {"at 0 window term open 0 0 0 10", "1: bad width '0'"},
        {"at 0 window term open 0 0 10", "1: missing height"},
        {"at 0 window term open 0 0 10 10 round",
         "1: bad window kind 'round' (expected normal|fixed|dialog|nominimize)"},
        {"at 0 window term open 0 0 10 10 dialog boss x", "1: unexpected 'boss'"},
        {"at 0 window term open 0 0 10 10 \"a\" b", "1: unexpected 'b'"},
        {"at 0 window term open 0 0 20000 10", "1: number out of range '20000'"},
        {"at 0 window lineglow minimize",
         "1: the program's own window 'lineglow' can only be activated"},
        {"at 0 window term snapshot t.bmp", "1: snapshot file 't.bmp' must end in .png"},
        {"at 0 window term activate", "1: no window 'term' is open"},
        {"at 0 window term open 0 0 9 9\nat 1 window term close\nat 2 window term move 1 1",
         "3: no window 'term' is open"},
        {"at 0 window term open 0 0 9 9\nat 0 window term open 0 0 9 9",
         "2: window 'term' is already open"},
        {"at 0 window find open 0 0 9 9 dialog owner term",
         "1: no window 'term' is open to own 'find'"},
    };
    for (const Case& c : cases) {
        const ScenarioParseResult result = ParseScenario(c.text, "t.scn");
        EXPECT_FALSE(result.ok()) << c.text;
        EXPECT_EQ(result.error, std::string("t.scn:") + c.error) << c.text;
    }
}

}  // namespace
}  // namespace lg
