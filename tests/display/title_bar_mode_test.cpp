// The title-bar mode: the lamp strip and the connect time drawn into the caption of the active
// window of another program, on the window system and the emulated desktop of scenario runs.
#include <gtest/gtest.h>

#include "display/lamp_images.h"
#include "display/layout_table.h"
#include "display_rig.h"
#include "platform/core/emulated_desktop.h"
#include "platform/core/window_system.h"

namespace lg {
namespace {

constexpr std::uint32_t kNormalStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr std::uint32_t kFixedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr std::uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr std::uint32_t kNoMinimizeStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr Rect kTerminal{100, 100, 600, 400};  // 500 wide

// The display's rig with its main window at (10, 10), beside the windows of other programs on
// the emulated desktop, and the lamps turned on in the caption of the active one.
struct TitleBarRig : test::DisplayRig {
    TitleBarRig() : DisplayRig(Point{10, 10}) { settings().Title = 1; }

    HWND open(std::uint32_t style, Rect rect = kTerminal, HWND owner = 0,
              const char* name = "term") {
        return desktop.open(name, name, style, rect, owner);
    }
    const std::vector<EmulatedDesktop::CaptionPiece>& drawn(HWND target) {
        return desktop.find(target)->drawn;
    }
    // The strip the display composed last, cut to its shown width.
    Image composedStrip(int width) {
        return CropImage(display.PrepareTitleStrip(width), width, kTitleStripHeight);
    }
};

TEST(TitleBarMode, StripStandsAtTheAnchorsOfTheTargetsStyle) {
    struct Case {
        const char* name;
        std::uint32_t style;
        int orientation;
        int left;    // TitleBar Left
        int offset;  // TitleBar Offset
        Rect expected;
    };
    // Right anchor: width - offset - w - one box per minimise and maximise box - the frame;
    // left anchor: offset + frame + 1 + SM_CXSIZE for a system menu. The strip's top is the frame.
    const Case cases[] = {
        {"sizable right", kNormalStyle, 3, 0, 0, {500 - 94 - 38 - 4, 4, 500 - 38 - 4, 22}},
        {"sizable left", kNormalStyle, 3, 1, 0, {4 + 1 + 18, 4, 4 + 1 + 18 + 94, 22}},
        {"fixed right", kFixedStyle, 3, 0, 0, {500 - 94 - 19 - 1, 1, 500 - 19 - 1, 19}},
        {"fixed left offset", kFixedStyle, 3, 1, 10, {10 + 1 + 1 + 18, 1, 30 + 94, 19}},
        {"modem strip offset", kNormalStyle, 4, 0, 7, {500 - 7 - 138 - 42, 4, 500 - 7 - 42, 22}},
        {"courier strip", kNormalStyle, -5, 0, 0, {500 - 185 - 42, 4, 500 - 42, 22}},
    };
    for (const Case& c : cases) {
        TitleBarRig rig;
        rig.settings().OrientationTitle = static_cast<std::int16_t>(c.orientation);
        rig.settings().TitleBarLeft = static_cast<std::int16_t>(c.left);
        rig.settings().TitleBarOffset = static_cast<std::int16_t>(c.offset);
        HWND term = rig.open(c.style);
        rig.Paint();
        ASSERT_EQ(rig.drawn(term).size(), 1u) << c.name;
        EXPECT_EQ(rig.drawn(term)[0].dest, c.expected) << c.name;
        EXPECT_EQ(rig.shared.state.titleTarget, term) << c.name;
    }
}

TEST(TitleBarMode, CaptionShowsTheStripWithTheLampsOfThePort) {
    TitleBarRig rig;
    rig.shared.lamps.serial[kCTS] = true;
    HWND term = rig.open(kNormalStyle);
    rig.Paint();
    const Image strip = rig.composedStrip(94);
    EXPECT_TRUE(test::HoldsImageAt(rig.desktop.render(term), 500 - 136, 4, strip));
    // CTS is the first lamp of the strip: lit; RI beside it dark.
    Image lit = test::RecolouredLamp("LIGHTON_Title_F", 11, 8, rig.settings());
    Image dark = test::RecolouredLamp("LIGHTOFF_Title_F", 11, 8, rig.settings());
    EXPECT_TRUE(test::HoldsImageAt(strip, 3, 2, lit));
    EXPECT_TRUE(test::HoldsImageAt(strip, 3 + 15, 2, dark));

    rig.shared.lamps.serial[kCTS] = false;
    rig.Paint();
    EXPECT_TRUE(test::HoldsImageAt(rig.composedStrip(94), 3, 2, dark));
    EXPECT_EQ(rig.drawn(term).size(), 1u) << "the new strip replaces the old one";
}

TEST(TitleBarMode, LinesThePortCannotTellShowNoLightInTheStrip) {
    TitleBarRig rig;
    rig.shared.state.portCondition = PortCondition::LinesUnknown;
    rig.shared.lamps.serial[kCTS] = true;  // a stale flag lights nothing
    rig.shared.lamps.serial[kTD] = true;   // traffic is still seen
    rig.open(kNormalStyle);
    rig.Paint();
    const Image strip = rig.composedStrip(94);
    Image noLight = test::RecolouredLamp("NOLIGHT_Title", 11, 8, rig.settings());
    Image lit = test::RecolouredLamp("LIGHTON_Title_F", 11, 8, rig.settings());
    Image dark = test::RecolouredLamp("LIGHTOFF_Title_F", 11, 8, rig.settings());
    int lines = 0;
    for (const LampCell& cell : FindTitleStrip(rig.settings().OrientationTitle)->lamps) {
        if (cell.kind != LampKind::Serial) continue;
        bool line = IsPortLine(cell.index);
        lines += line;
        const Image& expected = line ? noLight : cell.index == kTD ? lit : dark;
        EXPECT_TRUE(test::HoldsImageAt(strip, 3 + 15 * cell.column, 2, expected))
            << "column " << cell.column;
    }
    EXPECT_GT(lines, 0);
}

TEST(TitleBarMode, WindowsThatGetNoStrip) {
    struct Case {
        const char* name;
        std::uint32_t style;
        Rect rect;
    };
    const Case cases[] = {
        {"dialog", kDialogStyle, kTerminal},
        {"no minimise box", kNoMinimizeStyle, kTerminal},
        {"no caption", WS_OVERLAPPED | WS_BORDER | WS_MINIMIZEBOX, kTerminal},
        // 94 for the strip and 3 boxes of 19: no room left.
        {"too narrow", kNormalStyle, Rect{100, 100, 100 + 94 + 57, 300}},
    };
    for (const Case& c : cases) {
        TitleBarRig rig;
        HWND window = rig.open(c.style, c.rect);
        rig.Paint();
        EXPECT_TRUE(rig.drawn(window).empty()) << c.name;
        EXPECT_EQ(rig.shared.state.titleTarget, 0u) << c.name;
    }
    TitleBarRig rig;
    HWND wide = rig.open(kNormalStyle, Rect{100, 100, 100 + 94 + 58, 300});
    rig.Paint();
    EXPECT_EQ(rig.drawn(wide).size(), 1u) << "one pixel of room is enough";
}

TEST(TitleBarMode, OwnedDialogPutsTheStripIntoItsOwnersCaption) {
    TitleBarRig rig;
    HWND term = rig.open(kNormalStyle);
    HWND dialog = rig.open(kDialogStyle, Rect{200, 200, 400, 300}, term, "settings");
    rig.Paint();
    EXPECT_TRUE(rig.drawn(dialog).empty());
    EXPECT_EQ(rig.drawn(term).size(), 1u);
}

TEST(TitleBarMode, OwnWindowOrAMinimisedOneGetsNothing) {
    TitleBarRig rig;
    HWND term = rig.open(kNormalStyle);
    rig.desktop.activateProgram();
    rig.windows.system.runUntilIdle();  // the program reads the click on its window
    rig.Paint();
    EXPECT_EQ(rig.windows.system.GetActiveWindow(), rig.window);
    EXPECT_TRUE(rig.drawn(term).empty());

    rig.desktop.activate(term);
    rig.Paint();
    EXPECT_EQ(rig.drawn(term).size(), 1u);
    rig.desktop.minimize(term);
    rig.Paint();
    EXPECT_TRUE(rig.drawn(term).empty());
}

TEST(TitleBarMode, StripGoesWithTheFocusAndFollowsTheNewActiveWindow) {
    TitleBarRig rig;
    HWND first = rig.open(kNormalStyle);
    rig.Paint();
    rig.shared.state.repaintCount = 2;
    HWND second = rig.open(kFixedStyle, Rect{0, 0, 300, 200}, 0, "editor");
    EXPECT_TRUE(rig.drawn(first).empty()) << "the caption was drawn afresh when it lost the focus";
    rig.Paint();
    EXPECT_EQ(rig.drawn(second).size(), 1u);
    EXPECT_EQ(rig.shared.state.titleTarget, second);
    EXPECT_EQ(rig.shared.state.repaintCount, 1) << "a new target restarts the repainting";
}

TEST(TitleBarMode, StripFollowsAMovedWindowAndGoesWhenResized) {
    TitleBarRig rig;
    HWND term = rig.open(kNormalStyle);
    rig.Paint();
    const Image strip = rig.composedStrip(94);
    rig.desktop.move(term, Point{300, 50});
    EXPECT_TRUE(test::HoldsImageAt(rig.desktop.render(term), 500 - 136, 4, strip));
    rig.desktop.resize(term, Size{400, 300});
    EXPECT_TRUE(rig.drawn(term).empty());
    rig.Paint();
    EXPECT_EQ(rig.drawn(term).at(0).dest.left, 400 - 136);
}

TEST(TitleBarMode, TurningTitleOffWipesTheStrip) {
    TitleBarRig rig;
    HWND term = rig.open(kNormalStyle);
    rig.Paint();
    ASSERT_EQ(rig.drawn(term).size(), 1u);
    rig.settings().Title = 0;
    rig.Paint();
    EXPECT_TRUE(rig.drawn(term).empty());
}

TEST(TitleBarMode, AutoSenseDrawsOnlyWhileCarrierIsPresent) {
    TitleBarRig rig;
    rig.settings().Title = 2;
    HWND term = rig.open(kNormalStyle);
    rig.Paint();
    EXPECT_TRUE(rig.drawn(term).empty());
    rig.shared.lamps.serial[kDCD] = true;
    rig.Paint();
    EXPECT_EQ(rig.drawn(term).size(), 1u);
}

TEST(TitleBarMode, ConnectTimeAloneWithoutTheStrip) {
    TitleBarRig rig;
    rig.settings().Title = 0;
    rig.settings().DisplayConnectTime = 1;
    rig.settings().NegotiationDelay = 10;
    HWND term = rig.open(kNormalStyle);
    rig.Paint();
    EXPECT_TRUE(rig.drawn(term).empty()) << "no carrier, no time";

    rig.shared.lamps.serial[kDCD] = true;
    rig.shared.state.connectTick = 1000;
    rig.clock.tick = 1000 + 55000;
    rig.Paint();
    ASSERT_EQ(rig.drawn(term).size(), 1u);
    ASSERT_FALSE(rig.text.drawn.empty());
    EXPECT_EQ(rig.text.drawn.back(), "0:01:05 ");
    // Right placement without the strip: it ends w + 3 after the right anchor.
    const int right = 500 - 136;
    const int width = 8 * 6;
    EXPECT_EQ(rig.drawn(term)[0].dest, (Rect{right + 94 + 3 - width, 5, right + 94 + 3, 21}));
    EXPECT_EQ(rig.drawn(term)[0].image.get(0, 0), RGB(0, 0, 128)) << "active caption colour";

    const std::size_t texts = rig.text.drawn.size();
    rig.clock.tick += 400;
    rig.Paint();
    EXPECT_EQ(rig.text.drawn.size(), texts) << "the same second is not drawn again";
}

TEST(TitleBarMode, ConnectTimeBesideTheStrip) {
    struct Case {
        const char* name;
        int titleBarLeft;
        int titleLogLeft;
        int expectedLeft;  // of the time, for a text 8 characters (48 pixels) wide
    };
    const int left = 4 + 1 + 18;
    const int right = 500 - 136;
    const Case cases[] = {
        {"both right: the time ends where the strip begins", 0, 0, right - 48},
        {"both left: the time starts 3 after the strip", 1, 1, left + 94 + 3},
        {"strip left, time right", 1, 0, right + 94 + 3 - 48},
        {"strip right, time left", 0, 1, left + 3},
    };
    for (const Case& c : cases) {
        TitleBarRig rig;
        rig.settings().DisplayConnectTime = 1;
        rig.settings().TitleBarLeft = static_cast<std::int16_t>(c.titleBarLeft);
        rig.settings().TitleLogLeft = static_cast<std::int16_t>(c.titleLogLeft);
        rig.shared.lamps.serial[kDCD] = true;
        rig.shared.state.connectTick = 0;
        rig.clock.tick = 3725 * 1000;
        HWND term = rig.open(kNormalStyle);
        rig.Paint();
        ASSERT_EQ(rig.drawn(term).size(), 2u) << c.name;
        EXPECT_EQ(rig.text.drawn.back(), "1:02:05 ") << c.name;
        EXPECT_EQ(rig.drawn(term)[1].dest.left, c.expectedLeft) << c.name;
    }
}

TEST(TitleBarMode, ConnectTimeInTheOwnerOfAnActiveDialogIsInactive) {
    TitleBarRig rig;
    rig.settings().DisplayConnectTime = 1;
    rig.shared.lamps.serial[kDCD] = true;
    rig.clock.tick = 5000;
    HWND term = rig.open(kNormalStyle);
    rig.open(kDialogStyle, Rect{200, 200, 400, 300}, term, "settings");
    rig.Paint();
    ASSERT_EQ(rig.drawn(term).size(), 2u);
    EXPECT_EQ(rig.drawn(term)[1].image.get(0, 0), RGB(128, 128, 128));
}

}  // namespace
}  // namespace lg
