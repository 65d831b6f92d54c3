#include "display/panel_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_rig.h"

namespace lg {
namespace {

constexpr COLORREF kUntouched = RGB(1, 2, 3);

// G grey (128), W white, # black, . untouched.
std::vector<std::string> Picture(const Image& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) {
            switch (image.get(x, y)) {
                case RGB(128, 128, 128):
                    row += 'G';
                    break;
                case RGB(255, 255, 255):
                    row += 'W';
                    break;
                case RGB(0, 0, 0):
                    row += '#';
                    break;
                case kUntouched:
                    row += '.';
                    break;
                default:
                    row += '?';
            }
        }
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::string>;

TEST(PanelFrame, RecessedAndRaisedAreTwoPixelsWideWithTheirCornerPixels) {
    Image recessed(8, 6, kUntouched);
    DrawPanelFrame(recessed, 8, 6, 1);
    EXPECT_EQ(Picture(recessed),
              (Rows{"GGGGGGGW", "GGGGGGWW", "GG....WW", "GG....WW", "GGWWWWWW", "GWWWWWWW"}));
    Image raised(8, 6, kUntouched);
    DrawPanelFrame(raised, 8, 6, 2);
    EXPECT_EQ(Picture(raised),
              (Rows{"WWWWWWWG", "WWWWWWGG", "WW....GG", "WW....GG", "WWGGGGGG", "WGGGGGGG"}));
}

TEST(PanelFrame, NormalAndUnknownModesDrawNothing) {
    for (int mode : {0, 3, -1}) {
        Image panel(8, 6, kUntouched);
        DrawPanelFrame(panel, 8, 6, mode);
        EXPECT_EQ(panel, Image(8, 6, kUntouched)) << mode;
    }
}

TEST(IconFrame, OnePixelLineOrBevel) {
    struct Case {
        int mode;
        Rows picture;
    };
    for (const Case& c : {Case{0, {"######", "#....#", "#....#", "######"}},
                          Case{1, {"#####W", "#....W", "#....W", "#WWWWW"}},
                          Case{2, {"WWWWW#", "W....#", "W....#", "W#####"}},
                          Case{5, {"......", "......", "......", "......"}}}) {
        Image icon(6, 4, kUntouched);
        DrawIconFrame(icon, 6, 4, c.mode);
        EXPECT_EQ(Picture(icon), c.picture) << c.mode;
    }
}

TEST(EtchedSeparator, GreyOverWhiteFromColumnOneToRMinusTwo) {
    Image panel(6, 25, kUntouched);
    DrawEtchedSeparator(panel, 6);
    EXPECT_EQ(Picture(panel)[22], ".GGGG.");
    EXPECT_EQ(Picture(panel)[23], ".WWWW.");
    EXPECT_EQ(Picture(panel)[21], "......");
}

// The frames as the paint draws them around the composed panel.
class PanelFramePaint : public ::testing::Test {
  protected:
    test::DisplayRig rig;
    void SetUp() override {
        rig.settings().BackgroundColor = static_cast<std::int32_t>(kUntouched);
        rig.settings().StatusInDisplay = 1;
    }
    Rows PaintedRows() {
        rig.Rebuild();
        return Picture(rig.Painted());
    }
};

TEST_F(PanelFramePaint, RecessedAndRaisedFramesOfLayout3WithOneTextLine) {
    for (int mode : {1, 2}) {
        rig.settings().Display3D = static_cast<std::int16_t>(mode);
        Rows rows = PaintedRows();
        const Image& panel = rig.Painted();
        // Window 104 x (18 + 27 + 12 + 1): client 102 x 37.
        ASSERT_EQ(panel.width, 102);
        ASSERT_EQ(panel.height, 37);
        char top = mode == 1 ? 'G' : 'W';
        char bottom = mode == 1 ? 'W' : 'G';
        int r = panel.width, b = panel.height;
        for (int y : {0, 1}) EXPECT_EQ(rows[y].substr(2, r - 4), std::string(r - 4, top));
        for (int y : {b - 2, b - 1})
            EXPECT_EQ(rows[y].substr(2, r - 4), std::string(r - 4, bottom));
        for (int y = 2; y < b - 2; ++y) {
            if (y == 22 || y == 23) continue;
            EXPECT_EQ(rows[y].substr(0, 2), std::string(2, top)) << y;
            EXPECT_EQ(rows[y].substr(r - 2), std::string(2, bottom)) << y;
        }
        // The etched line is drawn over the frame columns 1 and r - 2.
        EXPECT_EQ(rows[22].substr(1, r - 2), std::string(r - 2, 'G'));
        EXPECT_EQ(rows[23].substr(1, r - 2), std::string(r - 2, 'W'));
        EXPECT_EQ(rows[22][0], top);
        EXPECT_EQ(rows[23][r - 1], bottom);
    }
}

TEST_F(PanelFramePaint, NormalLayout3HasOnlyTheEtchedLine) {
    rig.settings().Display3D = 0;
    Rows rows = PaintedRows();
    int r = rig.Painted().width;
    EXPECT_EQ(rows[0], std::string(r, '.'));
    EXPECT_EQ(rows.back(), std::string(r, '.'));
    EXPECT_EQ(rows[22], "." + std::string(r - 2, 'G') + ".");
    EXPECT_EQ(rows[23], "." + std::string(r - 2, 'W') + ".");
}

TEST_F(PanelFramePaint, NoEtchedLineWithoutTextLines) {
    rig.settings().Display3D = 0;
    rig.settings().StatusInDisplay = 0;
    Rows rows = PaintedRows();
    EXPECT_EQ(rows[22], std::string(rig.Painted().width, '.'));
}

// Text line settings do not change layouts 1, 2 and 6 at all.
TEST_F(PanelFramePaint, TextLineSettingsLeaveLayouts1To2And6Alone) {
    for (int layout : {1, 2, 6}) {
        rig.settings().NewOrientation = static_cast<std::int16_t>(layout);
        rig.settings().StatusInDisplay = 0;
        rig.Rebuild();
        Image without = rig.Painted();
        Size sizeWithout{rig.state().panelWidth, rig.state().panelHeight};
        rig.settings().StatusInDisplay = 1;
        rig.settings().SpySpeedInDisplay = 1;
        rig.Rebuild();
        EXPECT_EQ(rig.Painted(), without) << layout;
        EXPECT_EQ((Size{rig.state().panelWidth, rig.state().panelHeight}), sizeWithout);
        rig.settings().SpySpeedInDisplay = 0;
    }
}

TEST_F(PanelFramePaint, IconFramesOfEachMode) {
    rig.settings().NewOrientation = -1;
    rig.settings().StatusInDisplay = 0;
    struct Case {
        int mode;
        char top, left, bottom, right;
    };
    for (const Case& c :
         {Case{0, '#', '#', '#', '#'}, Case{1, '#', '#', 'W', 'W'}, Case{2, 'W', 'W', '#', '#'}}) {
        rig.settings().Icon3D = static_cast<std::int16_t>(c.mode);
        Rows rows = PaintedRows();
        ASSERT_EQ(rows.size(), 32u);
        EXPECT_EQ(rows[0].substr(1, 30), std::string(30, c.top)) << c.mode;
        EXPECT_EQ(rows[31].substr(1, 30), std::string(30, c.bottom)) << c.mode;
        // Row 15 lies between the two rows of lamps.
        EXPECT_EQ(rows[15][0], c.left) << c.mode;
        EXPECT_EQ(rows[15][31], c.right) << c.mode;
    }
}

}  // namespace
}  // namespace lg
