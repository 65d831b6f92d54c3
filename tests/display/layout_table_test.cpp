#include "display/layout_table.h"

#include <gtest/gtest.h>

#include "display/lamp_images.h"
#include "platform/comm.h"

namespace lg {
namespace {

// A layout code as a test name can hold it: -5 is "Minus5".
std::string LayoutName(int code) {
    return "Layout" + (code < 0 ? "Minus" + std::to_string(-code) : std::to_string(code));
}

struct LayoutCase {
    int code;
    const char* background;
    int width;
    int height;
    LampGrid grid;
    std::size_t lamps;
};

class LayoutLookup : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutLookup, GivesBackgroundAreaGridAndLampCount) {
    const LayoutCase& c = GetParam();
    const LayoutInfo* layout = FindLayout(c.code);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->background, c.background);
    EXPECT_EQ(BackgroundResourceName(layout->slot), c.background);
    EXPECT_EQ(layout->imageWidth, c.width);
    EXPECT_EQ(layout->imageHeight, c.height);
    EXPECT_EQ(layout->grid.x0, c.grid.x0);
    EXPECT_EQ(layout->grid.y0, c.grid.y0);
    EXPECT_EQ(layout->grid.dx, c.grid.dx);
    EXPECT_EQ(layout->grid.dy, c.grid.dy);
    EXPECT_EQ(layout->lamps.size(), c.lamps);
}

INSTANTIATE_TEST_SUITE_P(AllCodes, LayoutLookup,
                         ::testing::Values(LayoutCase{1, "SQUARE", 100, 70, {8, 2, 31, 32}, 6},
                                           LayoutCase{2, "HORIZ", 183, 40, {3, 2, 31, 32}, 6},
                                           LayoutCase{3, "HORIZ_SMALL", 104, 27, {6, 2, 16, 1}, 6},
                                           LayoutCase{4, "HORIZ_MODEM", 123, 27, {3, 2, 13, 15}, 9},
                                           LayoutCase{5, "COURIER", 173, 27, {8, 2, 13, 15}, 12},
                                           LayoutCase{6, "PARALLEL", 124, 71, {1, 11, 39, 7}, 24},
                                           LayoutCase{-1, "DISPLAY", 36, 36, {2, 1, 11, 17}, 6},
                                           LayoutCase{-5, "DISPLAY", 36, 36, {2, 1, 11, 17}, 6},
                                           LayoutCase{
                                               -6, "DISPLAY_Empty", 36, 36, {2, 1, 11, 5}, 24}),
                         [](const auto& info) { return LayoutName(info.param.code); });

TEST(LayoutTable, UnknownCodesHaveNoLayout) {
    for (int code : {0, 7, -7, 10, 100}) EXPECT_EQ(FindLayout(code), nullptr) << code;
}

TEST(LayoutTable, WindowSizeAddsTheCaption) {
    EXPECT_EQ(LayoutWindowSize(*FindLayout(1), 18), (Size{100, 88}));
    EXPECT_EQ(LayoutWindowSize(*FindLayout(6), 18), (Size{124, 89}));
}

const LampCell* CellAt(std::span<const LampCell> cells, int column, int row) {
    for (const LampCell& cell : cells) {
        if (cell.column == column && cell.row == row) return &cell;
    }
    return nullptr;
}

struct CellCase {
    int code;
    int column;
    int row;
    LampKind kind;
    int index;
};

class LampAssignment : public ::testing::TestWithParam<CellCase> {};

TEST_P(LampAssignment, ShowsTheLampOfTheCell) {
    const CellCase& c = GetParam();
    const LampCell* cell = CellAt(FindLayout(c.code)->lamps, c.column, c.row);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->kind, c.kind);
    if (c.kind == LampKind::Serial || c.kind == LampKind::Parallel) {
        EXPECT_EQ(cell->index, c.index);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, LampAssignment,
    ::testing::Values(
        CellCase{1, 2, 0, LampKind::Serial, kDCD}, CellCase{1, 0, 1, LampKind::Serial, kDSR},
        CellCase{-3, 2, 1, LampKind::Serial, kRD}, CellCase{2, 4, 0, LampKind::Serial, kTD},
        CellCase{3, 5, 0, LampKind::Serial, kRD}, CellCase{4, 0, 0, LampKind::HighSpeed, 0},
        CellCase{4, 3, 0, LampKind::Serial, kRD}, CellCase{4, 7, 0, LampKind::Serial, kRTS},
        CellCase{4, 8, 0, LampKind::Serial, kCTS}, CellCase{5, 3, 0, LampKind::Dark, 0},
        CellCase{5, 10, 0, LampKind::Dark, 0}, CellCase{5, 11, 0, LampKind::Arq, 0},
        CellCase{5, 6, 0, LampKind::Serial, kDTR},
        // Status register bit 7 (BUSY) and control register bit 0 (STB1).
        CellCase{6, 1, 0, LampKind::Parallel, 15}, CellCase{6, 2, 7, LampKind::Parallel, 16},
        CellCase{6, 0, 0, LampKind::Parallel, 7}, CellCase{-6, 0, 7, LampKind::Parallel, 0}),
    [](const auto& info) {
        const CellCase& c = info.param;
        return LayoutName(c.code) + "Column" + std::to_string(c.column) + "Row" +
               std::to_string(c.row);
    });

TEST(LayoutTable, TitleStripsByMagnitudeOfOrientationTitle) {
    struct Case {
        int orientation;
        int width;
        const char* flat;
        const char* recessed;
        const char* raised;
        std::size_t lamps;
    };
    for (const Case& c : {Case{3, 94, "TITLE0", "TITLE1", "TITLE2", 6},
                          Case{4, 138, "TITLE10", "TITLE11", "TITLE12", 9},
                          Case{-4, 138, "TITLE10", "TITLE11", "TITLE12", 9},
                          Case{5, 185, "TITLE20", "TITLE21", "TITLE22", 12}}) {
        const TitleStripInfo* strip = FindTitleStrip(c.orientation);
        ASSERT_NE(strip, nullptr) << c.orientation;
        EXPECT_EQ(strip->width, c.width);
        EXPECT_EQ(TitleStripResource(*strip, 0), c.flat);
        EXPECT_EQ(TitleStripResource(*strip, 1), c.recessed);
        EXPECT_EQ(TitleStripResource(*strip, 2), c.raised);
        EXPECT_EQ(strip->lamps.size(), c.lamps);
    }
    EXPECT_EQ(FindTitleStrip(0), nullptr);
    EXPECT_EQ(FindTitleStrip(6), nullptr);
}

TEST(LayoutTable, TitleGridMovesDownOnePixelWithA3DStrip) {
    EXPECT_EQ(TitleStripGrid(0).y0, 1);
    EXPECT_EQ(TitleStripGrid(1).y0, 2);
    EXPECT_EQ(TitleStripGrid(2).y0, 2);
    EXPECT_EQ(TitleStripGrid(2).x0, 3);
    EXPECT_EQ(TitleStripGrid(2).dx, 15);
}

TEST(HighSpeedLamp, FollowsTheRateTheUartRunsAt) {
    struct Case {
        std::uint32_t baudRate;
        bool lit;
    };
    for (const Case& c :
         {Case{CBR_9600, false}, Case{CBR_14400, true}, Case{CBR_110, false},
          Case{CBR_256000, true}, Case{0xFF00, false}, Case{0, false}, Case{9600, false},
          Case{12000, true}, Case{14400, true}, Case{56000, true}, Case{1, false},
          // Divisor 11: the UART runs at 10473.
          Case{9601, true}, Case{115200, true}, Case{230400, true}, Case{921600, true},
          Case{3000000, true}, Case{0x1FF16, true}}) {
        EXPECT_EQ(HighSpeedLit(c.baudRate), c.lit) << std::hex << c.baudRate;
    }
}

TEST(LampLit, ArqFollowsTheLampOnlyWhileASpyConnectSettingIsOn) {
    LampCell arq = FindLayout(5)->lamps[11];
    LampState lamps;
    lamps.serial[kARQ] = true;
    PortSettings settings;
    EXPECT_FALSE(LampLit(arq, lamps, settings, 0));
    settings.SpyConnectInTitle = 1;
    EXPECT_TRUE(LampLit(arq, lamps, settings, 0));
    settings.SpyConnectInTitle = 0;
    settings.SpyConnectInDisplay = 1;
    EXPECT_TRUE(LampLit(arq, lamps, settings, 0));
    lamps.serial[kARQ] = false;
    EXPECT_FALSE(LampLit(arq, lamps, settings, 0));
}

TEST(LampImageChoice, ChoiceOfNoLightImage) {
    PortSettings settings;
    settings.OrientationTitle = 5;
    struct Case {
        int code;
        int column;
        bool noLight;
    };
    for (const Case& c : {Case{5, 3, true}, Case{5, 10, true}, Case{5, 11, true}, Case{5, 0, false},
                          Case{5, 9, false}, Case{4, 3, false}, Case{kTitleStripCode, 3, true},
                          Case{kTitleStripCode, 11, true}}) {
        EXPECT_EQ(UsesNoLightImage(c.code, c.column, settings), c.noLight)
            << c.code << "/" << c.column;
    }
    settings.SpyConnectInDisplay = 1;
    EXPECT_FALSE(UsesNoLightImage(5, 11, settings));
    EXPECT_TRUE(UsesNoLightImage(5, 10, settings));
    settings.OrientationTitle = -4;
    EXPECT_FALSE(UsesNoLightImage(kTitleStripCode, 3, settings));
    settings.OrientationTitle = 3;
    EXPECT_FALSE(UsesNoLightImage(kTitleStripCode, 3, settings));
}

TEST(LampImageChoice, ImagesAndRecolourRectanglePerCodeAndLook) {
    struct Case {
        int code;
        bool round;
        const char* lit;
        const char* dark;
        const char* noLight;
        int w;
        int h;
    };
    for (const Case& c : {
             Case{1, true, "LIGHTON_LARGE_R", "LIGHTOFF_LARGE_R", nullptr, 20, 20},
             Case{2, false, "LIGHTON_LARGE_F", "LIGHTOFF_LARGE_F", nullptr, 20, 20},
             Case{3, true, "LIGHTON_R", "LIGHTOFF_R", nullptr, 12, 12},
             Case{-2, false, "LIGHTON_F", "LIGHTOFF_F", nullptr, 12, 12},
             Case{4, false, "LIGHTON_Modem_F", "LIGHTOFF_Modem_F", nullptr, 12, 12},
             Case{5, true, "LIGHTON_Modem_R", "LIGHTOFF_Modem_R", "NOLIGHT_Modem_R", 12, 12},
             Case{5, false, "LIGHTON_Modem_F", "LIGHTOFF_Modem_F", "NOLIGHT_Modem_F", 10, 11},
             Case{6, true, "LIGHTON_Parallel", "LIGHTOFF_Parallel", nullptr, 10, 6},
             Case{-6, false, "LIGHTON_Parallel_Small", "LIGHTOFF_Parallel_Small", nullptr, 9, 4},
             Case{kTitleStripCode, true, "LIGHTON_Title_F", "LIGHTOFF_Title_F", "NOLIGHT_Title", 11,
                  8},
         }) {
        auto set = LampImagesFor(c.code, c.round);
        ASSERT_TRUE(set) << c.code;
        EXPECT_EQ(LampResourceName(set->lit), c.lit);
        EXPECT_EQ(LampResourceName(set->dark), c.dark);
        EXPECT_EQ(set->noLight.has_value(), c.noLight != nullptr);
        if (c.noLight) {
            EXPECT_EQ(LampResourceName(*set->noLight), c.noLight);
        }
        EXPECT_EQ(set->recolourWidth, c.w);
        EXPECT_EQ(set->recolourHeight, c.h);
    }
    EXPECT_FALSE(LampImagesFor(0, true));
    EXPECT_FALSE(LampImagesFor(7, false));
}

}  // namespace
}  // namespace lg
