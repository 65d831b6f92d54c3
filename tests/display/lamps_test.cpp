// The lamps of every layout at their grid cells, in the image their state and column call for.
#include <gtest/gtest.h>

#include "display/lamp_images.h"
#include "display/layout_table.h"
#include "display_rig.h"

namespace lg {
namespace {

using test::DisplayRig;
using test::HoldsImageAt;
using test::RecolouredLamp;

struct LayoutImages {
    int layout;
    int lampLook;
    const char* lit;
    const char* dark;
    int w;
    int h;
};

class LampsAtGrid : public ::testing::TestWithParam<LayoutImages> {};

// A pattern of lit lamps (serial and parallel alike), or its inverse.
void LightPattern(LampState& lamps, bool inverse) {
    for (std::size_t i = 0; i < lamps.serial.size(); ++i) lamps.serial[i] = (i % 2 == 0) != inverse;
    for (std::size_t i = 0; i < lamps.parallel.size(); ++i) {
        lamps.parallel[i] = (i % 3 == 0) != inverse;
    }
}

TEST_P(LampsAtGrid, EachCellShowsTheLitOrDarkImageOfItsLamp) {
    const LayoutImages& c = GetParam();
    DisplayRig rig;
    rig.settings().NewOrientation = static_cast<std::int16_t>(c.layout);
    rig.settings().LampLook = static_cast<std::int16_t>(c.lampLook);
    rig.settings().LightColorOn = 0x00FF00;
    rig.settings().SpyConnectInDisplay = 1;
    if (c.layout == 6) rig.state().PortNumber = 129;
    rig.driver.port(0).dcb.BaudRate = CBR_19200;
    const LayoutInfo& layout = *FindLayout(c.layout);
    Image lit = RecolouredLamp(c.lit, c.w, c.h, rig.settings());
    Image dark = RecolouredLamp(c.dark, c.w, c.h, rig.settings());
    ASSERT_NE(lit, dark);
    for (bool inverse : {false, true}) {
        LightPattern(rig.shared.lamps, inverse);
        rig.Paint();
        for (const LampCell& cell : layout.lamps) {
            if (cell.kind == LampKind::Dark) continue;  // its own image, tested below
            bool on = LampLit(cell, rig.shared.lamps, rig.settings(), CBR_19200);
            int x = layout.grid.x0 + cell.column * layout.grid.dx;
            int y = layout.grid.y0 + cell.row * layout.grid.dy;
            EXPECT_TRUE(HoldsImageAt(rig.Painted(), x, y, on ? lit : dark))
                << "layout " << c.layout << " cell " << cell.column << "," << cell.row;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LampsAtGrid,
    ::testing::Values(LayoutImages{1, 1, "LIGHTON_LARGE_R", "LIGHTOFF_LARGE_R", 20, 20},
                      LayoutImages{2, 0, "LIGHTON_LARGE_F", "LIGHTOFF_LARGE_F", 20, 20},
                      LayoutImages{3, 1, "LIGHTON_R", "LIGHTOFF_R", 12, 12},
                      LayoutImages{4, 1, "LIGHTON_Modem_R", "LIGHTOFF_Modem_R", 12, 12},
                      LayoutImages{4, 0, "LIGHTON_Modem_F", "LIGHTOFF_Modem_F", 12, 12},
                      LayoutImages{5, 0, "LIGHTON_Modem_F", "LIGHTOFF_Modem_F", 10, 11},
                      LayoutImages{6, 1, "LIGHTON_Parallel", "LIGHTOFF_Parallel", 10, 6},
                      LayoutImages{-2, 0, "LIGHTON_F", "LIGHTOFF_F", 12, 12},
                      LayoutImages{-6, 1, "LIGHTON_Parallel_Small", "LIGHTOFF_Parallel_Small", 9,
                                   4}),
    [](const auto& info) {
        const LayoutImages& c = info.param;
        std::string code =
            c.layout < 0 ? "Minus" + std::to_string(-c.layout) : std::to_string(c.layout);
        return "Layout" + code + (c.lampLook == 1 ? "Round" : "Flat");
    });

class CourierLamps : public ::testing::Test {
  protected:
    DisplayRig rig;
    Image lit, dark, noLight;
    void SetUp() override {
        rig.settings().NewOrientation = 5;
        rig.settings().LampLook = 0;
        lit = RecolouredLamp("LIGHTON_Modem_F", 10, 11, rig.settings());
        dark = RecolouredLamp("LIGHTOFF_Modem_F", 10, 11, rig.settings());
        noLight = RecolouredLamp("NOLIGHT_Modem_F", 10, 11, rig.settings());
    }
    Image At(int column) {
        Image cell(10, 11);
        BitBlt(cell, 0, 0, 10, 11, rig.Painted(), 8 + column * 13, 2);
        return cell;
    }
};

TEST_F(CourierLamps, OhSynAndArqHaveNoLightWhileNoSpyConnectSettingIsOn) {
    rig.shared.lamps.serial[kARQ] = true;
    rig.Paint();
    EXPECT_EQ(At(3), noLight);
    EXPECT_EQ(At(10), noLight);
    EXPECT_EQ(At(11), noLight);
    EXPECT_EQ(At(1), dark);
}

TEST_F(CourierLamps, ArqFollowsItsLampOnceTheSpyCapturesTheConnectMessage) {
    rig.settings().SpyConnectInTitle = 1;
    rig.shared.lamps.serial[kARQ] = true;
    rig.Paint();
    EXPECT_EQ(At(11), lit);
    EXPECT_EQ(At(3), noLight);
    EXPECT_EQ(At(10), noLight);
    rig.shared.lamps.serial[kARQ] = false;
    rig.Paint();
    EXPECT_EQ(At(11), dark);
}

TEST_F(CourierLamps, HighSpeedLampReadsThePortStateFirst) {
    struct Case {
        std::uint16_t baudRate;
        bool lit;
    };
    for (const Case& c : {Case{CBR_9600, false}, Case{CBR_14400, true}, Case{9600, false},
                          Case{12000, true}, Case{56000, true}}) {
        rig.driver.port(0).dcb.BaudRate = c.baudRate;
        rig.Paint();
        EXPECT_EQ(rig.state().dcb.BaudRate, c.baudRate);
        EXPECT_EQ(At(0), c.lit ? lit : dark) << c.baudRate;
    }
}

TEST_F(CourierLamps, NoPortChosenShowsEveryLampOff) {
    rig.state().PortNumber = 0;
    rig.shared.lamps.serial.fill(true);
    rig.driver.port(0).dcb.BaudRate = CBR_19200;
    rig.Paint();
    for (int column : {0, 1, 2, 4, 9}) EXPECT_EQ(At(column), dark) << column;
    EXPECT_EQ(At(3), noLight);
}

TEST(LampLookChange, FlatModemLampsAtTheSamePlacesAfterTheRebuild) {
    DisplayRig rig;
    rig.settings().NewOrientation = 4;
    rig.shared.lamps.serial[kRI] = true;
    rig.Paint();
    EXPECT_TRUE(HoldsImageAt(rig.Painted(), 3 + 13, 2,
                             RecolouredLamp("LIGHTON_Modem_R", 12, 12, rig.settings())));
    rig.settings().LampLook = 0;
    rig.Paint();  // no rebuild asked for: the round images stay
    EXPECT_TRUE(HoldsImageAt(rig.Painted(), 3 + 13, 2,
                             RecolouredLamp("LIGHTON_Modem_R", 12, 12, rig.settings())));
    rig.Rebuild();
    EXPECT_TRUE(HoldsImageAt(rig.Painted(), 3 + 13, 2,
                             RecolouredLamp("LIGHTON_Modem_F", 12, 12, rig.settings())));
}

class TitleStrip : public ::testing::Test {
  protected:
    DisplayRig rig;
    void DrawStrip(const LampState& lamps) {
        const TitleStripInfo& info = *FindTitleStrip(rig.settings().OrientationTitle);
        Image& strip = rig.display.PrepareTitleStrip(info.width);
        for (const LampCell& cell : info.lamps) {
            rig.display.DrawLamp(strip, LampLit(cell, lamps, rig.settings(), 0), cell.column, 0,
                                 kTitleStripCode);
        }
    }
    Image Cell(int column) {
        Image cell(12, 7);
        BitBlt(cell, 0, 0, 12, 7, rig.display.PrepareTitleStrip(0), 3 + 15 * column,
               rig.settings().Title3D == 0 ? 1 : 2);
        return cell;
    }
};

TEST_F(TitleStrip, RecolouredStripWithItsLampsAndTheRequestCleared) {
    rig.settings().Title3D = 1;
    rig.settings().BackgroundColor = 0xFFFFFF;
    LampState lamps;
    lamps.serial[kDCD] = true;
    DrawStrip(lamps);
    EXPECT_FALSE(rig.state().titleRebuild);
    const Image& strip = rig.display.PrepareTitleStrip(94);
    ASSERT_EQ(strip.width, 94);
    EXPECT_EQ(strip.get(0, 5), RGB(128, 128, 128));  // the recessed bevel stays dark grey
    EXPECT_EQ(strip.get(40, 16), RGB(255, 255, 255));
    EXPECT_EQ(Cell(2), RecolouredLamp("LIGHTON_Title_F", 11, 8, rig.settings()));
    EXPECT_EQ(Cell(0), RecolouredLamp("LIGHTOFF_Title_F", 11, 8, rig.settings()));
}

TEST_F(TitleStrip, TwelveLampStripShowsNoLightImagesTheOthersNever) {
    rig.settings().OrientationTitle = 5;
    DrawStrip(LampState{});
    Image noLight = RecolouredLamp("NOLIGHT_Title", 11, 8, rig.settings());
    EXPECT_EQ(Cell(3), noLight);
    EXPECT_EQ(Cell(10), noLight);
    EXPECT_EQ(Cell(11), noLight);
    rig.settings().OrientationTitle = 4;
    rig.state().titleRebuild = true;
    DrawStrip(LampState{});
    EXPECT_EQ(Cell(3), RecolouredLamp("LIGHTOFF_Title_F", 11, 8, rig.settings()));
}

TEST_F(TitleStrip, PanelPaintLeavesTheTitleRequestAlone) {
    rig.Paint();
    EXPECT_FALSE(rig.state().panelRebuild);
    EXPECT_TRUE(rig.state().titleRebuild);
}

}  // namespace
}  // namespace lg
