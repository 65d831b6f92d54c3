// Lines that the port cannot tell (a pty without a modem behind it): their lamps show the
// no-light image of the layout's look, never the dark one, while TD, RD and the special lamps
// keep showing what they are.
#include <gtest/gtest.h>

#include "display/lamp_images.h"
#include "display/layout_table.h"
#include "display_rig.h"

namespace lg {
namespace {

using test::DisplayRig;
using test::HoldsImageAt;
using test::RecolouredLamp;

struct UnknownCase {
    const char* name;
    int layout;
    int lampLook;
    const char* unknown;  // the image of a line the port cannot tell
    const char* dark;
    int w;
    int h;
};

class UnknownLines : public ::testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownLines, LinesShowNoLightAndTrafficShowsItsState) {
    const UnknownCase& c = GetParam();
    DisplayRig rig;
    rig.settings().NewOrientation = static_cast<std::int16_t>(c.layout);
    rig.settings().LampLook = static_cast<std::int16_t>(c.lampLook);
    rig.state().portCondition = PortCondition::LinesUnknown;
    rig.shared.lamps.serial[kTD] = true;   // traffic is still seen
    rig.shared.lamps.serial[kCTS] = true;  // a stale flag does not light an unknown line
    const LayoutInfo& layout = *FindLayout(c.layout);
    Image unknown = RecolouredLamp(c.unknown, c.w, c.h, rig.settings());
    Image dark = RecolouredLamp(c.dark, c.w, c.h, rig.settings());
    Image lit = RecolouredLamp(LampResourceName(LampImagesFor(c.layout, c.lampLook == 1)->lit), c.w,
                               c.h, rig.settings());
    ASSERT_NE(unknown, dark);
    rig.Paint();
    int lines = 0;
    for (const LampCell& cell : layout.lamps) {
        if (cell.kind != LampKind::Serial) continue;
        int x = layout.grid.x0 + cell.column * layout.grid.dx;
        int y = layout.grid.y0 + cell.row * layout.grid.dy;
        const Image& expected = IsPortLine(cell.index) ? unknown : cell.index == kTD ? lit : dark;
        lines += IsPortLine(cell.index);
        EXPECT_TRUE(HoldsImageAt(rig.Painted(), x, y, expected))
            << "cell " << cell.column << "," << cell.row;
    }
    EXPECT_GT(lines, 0);

    // The lines are known again: their own images come back.
    rig.state().portCondition = PortCondition::Ok;
    rig.state().panelRebuild = true;
    rig.Paint();
    for (const LampCell& cell : layout.lamps) {
        if (cell.kind != LampKind::Serial || !IsPortLine(cell.index)) continue;
        const Image& expected = rig.shared.lamps.serial[cell.index] ? lit : dark;
        EXPECT_TRUE(HoldsImageAt(rig.Painted(), layout.grid.x0 + cell.column * layout.grid.dx,
                                 layout.grid.y0 + cell.row * layout.grid.dy, expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, UnknownLines,
    ::testing::Values(
        UnknownCase{"LargeRound", 1, 1, "NOLIGHT_LARGE_R", "LIGHTOFF_LARGE_R", 20, 20},
        UnknownCase{"LargeFlat", 2, 0, "NOLIGHT_LARGE_F", "LIGHTOFF_LARGE_F", 20, 20},
        UnknownCase{"SmallRound", 3, 1, "NOLIGHT_R", "LIGHTOFF_R", 12, 12},
        UnknownCase{"ModemFlat", 4, 0, "NOLIGHT_Modem_F", "LIGHTOFF_Modem_F", 12, 12},
        UnknownCase{"CourierRound", 5, 1, "NOLIGHT_Modem_R", "LIGHTOFF_Modem_R", 12, 12},
        UnknownCase{"IconFlat", -2, 0, "NOLIGHT_F", "LIGHTOFF_F", 12, 12}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
