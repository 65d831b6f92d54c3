// The paint of the main window: its caption, z-order, size and background, and the panel or
// icon it hands over.
#include <gtest/gtest.h>

#include "display/layout_table.h"
#include "display_rig.h"

namespace lg {
namespace {

using test::DisplayRig;

class Paint : public ::testing::Test {
  protected:
    DisplayRig rig;
    Rect WindowRect() { return rig.mainWindow().rect; }
};

TEST_F(Paint, Layout1WindowWithCaption) {
    rig.settings().NewOrientation = 1;
    rig.Paint();
    EXPECT_EQ(WindowRect(), (Rect{200, 200, 300, 288}));
    EXPECT_EQ(rig.state().panelWidth, 100);
    EXPECT_EQ(rig.state().panelHeight, 88);
    EXPECT_FALSE(rig.mainWindow().iconic);
}

TEST_F(Paint, JustLoadedNoTitleBarHidesTheCaptionBeforeTheWindowIsSized) {
    rig.settings().NewOrientation = 1;
    rig.settings().NoTitleBar = -1;
    rig.Paint();
    EXPECT_EQ(rig.settings().NoTitleBar, 1);
    EXPECT_EQ(rig.mainWindow().style & WS_DLGFRAME, 0u);
    EXPECT_EQ(WindowRect(), (Rect{200, 219, 300, 288}));
    // The panel stayed where a captioned window would have it: the tracked position is that
    // of the window with caption, and later paints leave the window where it is.
    EXPECT_EQ(rig.state().windowTop, 200);
    for (int paint = 0; paint < 3; ++paint) rig.Paint();
    EXPECT_EQ(rig.mainWindow().style & WS_DLGFRAME, 0u);
    EXPECT_EQ(WindowRect(), (Rect{200, 219, 300, 288}));
    EXPECT_EQ(rig.state().windowTop, 200);
}

TEST_F(Paint, AnyJustLoadedNoTitleBarBecomesOne) {
    rig.settings().NewOrientation = 1;
    for (std::int16_t loaded : {-2, -3, -32767, -32768}) {
        SCOPED_TRACE(loaded);
        rig.windowing.SetWindowLong(
            rig.window, GWL_STYLE,
            rig.windowing.GetWindowLong(rig.window, GWL_STYLE) | WS_DLGFRAME);
        rig.state().windowTop = 200;
        rig.settings().NoTitleBar = loaded;
        rig.Paint();
        rig.Paint();
        EXPECT_EQ(rig.settings().NoTitleBar, 1);
        EXPECT_EQ(rig.mainWindow().style & WS_DLGFRAME, 0u);
        EXPECT_EQ(WindowRect(), (Rect{200, 219, 300, 288}));
        EXPECT_EQ(rig.state().windowTop, 200);
    }
}

TEST_F(Paint, TextLinesMakeLayouts3To5Taller) {
    rig.settings().FontSizeSPY = 16;
    rig.display.CreateSpyFont();
    rig.settings().StatusInDisplay = 1;
    rig.settings().SpySpeedInDisplay = 1;
    rig.Paint();
    EXPECT_EQ(rig.state().textLineHeight, 16);
    EXPECT_EQ(rig.state().panelHeight, 18 + 27 + 16 + 16 + 1);
    rig.settings().NewOrientation = 5;
    rig.settings().SpyConnectInDisplay = 1;
    rig.Paint();
    EXPECT_EQ(rig.state().panelHeight, 18 + 27 + 3 * 16 + 1);
    EXPECT_EQ(rig.state().panelWidth, 173);
}

TEST_F(Paint, NarrowLayoutIsWidenedToTheMinimumAndItsLampsCentred) {
    rig.windowing.metrics[SM_CXMIN] = 150;
    rig.settings().NewOrientation = 3;
    rig.Paint();
    EXPECT_EQ(rig.state().panelWidth, 150);
    EXPECT_EQ(WindowRect().width(), 150);
    // Client 148 wide: the 104-pixel panel and its lamps move right by 22.
    Image lit = test::RecolouredLamp("LIGHTON_R", 12, 12, rig.settings());
    Image dark = test::RecolouredLamp("LIGHTOFF_R", 12, 12, rig.settings());
    EXPECT_TRUE(test::HoldsImageAt(rig.Painted(), 6 + 22, 2, dark));
    rig.shared.lamps.serial[kCTS] = true;
    rig.Paint();
    EXPECT_TRUE(test::HoldsImageAt(rig.Painted(), 6 + 22, 2, lit));
}

TEST_F(Paint, ZOrderFollowsOnTopAndActivity) {
    struct Case {
        int onTop;
        bool activity;
        bool topmost;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false},
                          Case{2, true, true}, Case{3, true, false}}) {
        rig.settings().OnTop = static_cast<std::int16_t>(c.onTop);
        rig.state().activityOnTop = c.activity;
        rig.Paint();
        EXPECT_EQ(rig.mainWindow().topmost, c.topmost) << c.onTop << " " << c.activity;
    }
}

TEST_F(Paint, ClassBackgroundRepaintOnceAndRepaintCount) {
    rig.settings().BackgroundColor = 0x123456;
    rig.state().repaintCount = 0;
    rig.Paint();
    EXPECT_EQ(rig.mainWindow().background, 0x123456u);
    EXPECT_TRUE(rig.mainWindow().invalid);
    EXPECT_FALSE(rig.state().repaintOnce);
    EXPECT_EQ(rig.state().repaintCount, 1);
    rig.windowing.UpdateWindow(rig.window);  // the window system paints it
    EXPECT_FALSE(rig.mainWindow().invalid);
    rig.Paint();
    EXPECT_FALSE(rig.mainWindow().invalid);
    EXPECT_EQ(rig.state().repaintCount, 2);
}

TEST_F(Paint, RepaintCountStopsAtItsLargestValue) {
    rig.state().repaintCount = 32767;
    rig.Paint();
    EXPECT_EQ(rig.state().repaintCount, 32767);
}

TEST_F(Paint, EachPaintHandsOverOneImageOfTheClientArea) {
    rig.Paint();
    EXPECT_EQ(rig.windowing.paints, 1);
    Rect client = rig.windowing.GetClientRect(rig.window);
    EXPECT_EQ(rig.Painted().width, client.width());
    EXPECT_EQ(rig.Painted().height, client.height());
}

TEST_F(Paint, MinimisedWindowShowsTheIconWithoutResizing) {
    rig.Paint();
    Rect normal = WindowRect();
    rig.settings().NewOrientation = -3;
    rig.Rebuild();
    EXPECT_TRUE(rig.mainWindow().iconic);
    EXPECT_EQ(WindowRect(), normal);
    EXPECT_EQ(rig.Painted().width, 32);
    EXPECT_EQ(rig.Painted().height, 32);
}

TEST_F(Paint, IconOfAnIconAreaLargerThanThePlatformIconIsCut) {
    rig.windowing.iconArea = Size{36, 36};
    rig.settings().NewOrientation = -1;
    rig.Paint();
    ASSERT_EQ(rig.display.composedPanel().width, 36);
    EXPECT_EQ(rig.Painted(), CropImage(rig.display.composedPanel(), 32, 32));
}

TEST_F(Paint, NothingWhileTheSplashIsOpenAndTheWindowMinimised) {
    rig.state().splash = 0x777;
    rig.settings().NewOrientation = -1;
    rig.state().repaintCount = 0;
    rig.Paint();
    EXPECT_EQ(rig.windowing.paints, 0);
    EXPECT_EQ(rig.state().repaintCount, 0);
    rig.settings().NewOrientation = 1;
    rig.Paint();
    EXPECT_EQ(rig.windowing.paints, 1);
}

TEST_F(Paint, OrdinaryPaintLoadsAndRecoloursNothing) {
    rig.settings().NewOrientation = 5;
    rig.Paint();
    DisplayCounters before = rig.display.counters();
    rig.shared.lamps.serial[kDCD] = true;
    rig.Paint();
    rig.Paint();
    EXPECT_EQ(rig.display.counters().bitmapLoads, before.bitmapLoads);
    EXPECT_EQ(rig.display.counters().imagesRecoloured, before.imagesRecoloured);
    EXPECT_EQ(rig.display.counters().panelsComposed, before.panelsComposed);
    EXPECT_EQ(rig.display.counters().paints, before.paints + 2);
}

TEST_F(Paint, RebuildRecoloursEachImageOnce) {
    struct Case {
        int layout;
        int lampLook;
        long images;  // background plus the lamp images of the code
    };
    for (const Case& c : {Case{1, 1, 3}, Case{3, 0, 3}, Case{5, 1, 4}, Case{5, 0, 4}, Case{6, 1, 3},
                          Case{-1, 1, 3}}) {
        rig.settings().NewOrientation = static_cast<std::int16_t>(c.layout);
        rig.settings().LampLook = static_cast<std::int16_t>(c.lampLook);
        DisplayCounters before = rig.display.counters();
        rig.state().panelRebuild = true;
        rig.Paint();
        EXPECT_EQ(rig.display.counters().imagesRecoloured - before.imagesRecoloured, c.images)
            << c.layout;
        EXPECT_EQ(rig.display.counters().bitmapLoads - before.bitmapLoads, c.images);
        EXPECT_EQ(rig.display.counters().panelsComposed - before.panelsComposed, 1);
        EXPECT_FALSE(rig.state().panelRebuild);
    }
}

TEST_F(Paint, WindowsNinetyFiveIconHasNoLampsAndNoPreparedPanel) {
    rig.state().windows95 = true;
    rig.settings().NewOrientation = -1;
    DisplayCounters before = rig.display.counters();
    rig.Paint();
    EXPECT_EQ(rig.display.counters().bitmapLoads, before.bitmapLoads);
    EXPECT_TRUE(rig.state().panelRebuild);
    EXPECT_EQ(rig.windowing.paints, 1);
}

// A value outside the layout table used to leave a 10 x 10 window that was never painted.
TEST_F(Paint, UnknownLayoutIsDrawnAsLayoutOneAndKeepsItsValue) {
    rig.settings().NewOrientation = 1;
    rig.Rebuild();
    const Image layoutOne = rig.Painted();
    const Rect layoutOneWindow = WindowRect();
    for (int layout : {0, 7, 99, 32767}) {
        rig.settings().NewOrientation = static_cast<std::int16_t>(layout);
        rig.Rebuild();
        EXPECT_EQ(rig.Painted(), layoutOne) << layout;
        EXPECT_EQ(WindowRect(), layoutOneWindow) << layout;
        EXPECT_EQ(rig.settings().NewOrientation, layout);
    }
}

TEST_F(Paint, UnknownNegativeLayoutIsTheIconOfLayoutOne) {
    rig.settings().NewOrientation = -1;
    rig.Rebuild();
    const Image iconOne = rig.Painted();
    for (int layout : {-7, -9, -32768}) {
        rig.settings().NewOrientation = static_cast<std::int16_t>(layout);
        rig.Rebuild();
        EXPECT_EQ(rig.Painted(), iconOne) << layout;
        EXPECT_EQ(rig.settings().NewOrientation, layout);
    }
}

TEST_F(Paint, DeletedObjectsAreRebuiltByTheNextPaint) {
    rig.Paint();
    rig.display.DeleteObjects();
    EXPECT_EQ(rig.display.spyFont(), 0u);
    EXPECT_TRUE(rig.text.fonts.empty());
    rig.Paint();
    EXPECT_FALSE(rig.Painted().empty());
}

}  // namespace
}  // namespace lg
