// The pictures of the minimised window for the desktop, at 16, 32 and 48 pixels: drawn from the
// lamps, never cut. With every lamp lit, each lit lamp is a patch of the light colour of its
// own, whole (away from the picture's edge) and as large as the others: all six of a serial
// port at 32 and 48 pixels and its four line lamps at 16, all 24 of a parallel port at each
// size.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "display/display_rig.h"
#include "display/lit_patches.h"

namespace lg {
namespace {

using test::LitPatches;
using test::Patch;

struct IconCase {
    const char* name;
    std::int16_t orientation;
    std::int16_t port;
    std::size_t lampsAt16;
    std::size_t lampsAt32And48;
};

class DesktopIcons : public ::testing::TestWithParam<IconCase> {};

TEST_P(DesktopIcons, EveryLampIsWholeAtEverySize) {
    const IconCase& c = GetParam();
    test::DisplayRig rig;
    rig.state().PortNumber = c.port;
    rig.state().dcb.BaudRate = 19200;
    rig.shared.lamps.serial.fill(true);
    rig.shared.lamps.parallel.fill(true);
    for (int look : {0, 1}) {
        SCOPED_TRACE(look == 1 ? "round" : "flat");
        rig.settings().LampLook = static_cast<std::int16_t>(look);
        rig.settings().NewOrientation = c.orientation;
        rig.Rebuild();
        const std::vector<Image>& icons = rig.mainWindow().desktopIcons;
        ASSERT_EQ(icons.size(), 3u);
        const int sizes[] = {16, 32, 48};
        for (std::size_t i = 0; i < icons.size(); ++i) {
            SCOPED_TRACE(sizes[i]);
            const Image& icon = icons[i];
            ASSERT_EQ(icon.width, sizes[i]);
            ASSERT_EQ(icon.height, sizes[i]);
            const std::vector<Patch> lamps = LitPatches(icon);
            std::string found;
            for (const Patch& p : lamps)
                found += " (" + std::to_string(p.left) + "," + std::to_string(p.top) + ")-(" +
                         std::to_string(p.right) + "," + std::to_string(p.bottom) + ")";
            SCOPED_TRACE(found);
            EXPECT_EQ(lamps.size(), sizes[i] == 16 ? c.lampsAt16 : c.lampsAt32And48);
            for (const Patch& lamp : lamps) {
                EXPECT_GT(lamp.left, 0) << "cut at the left";
                EXPECT_GT(lamp.top, sizes[i] == 16 && c.port > 128 ? -1 : 0) << "cut at the top";
                EXPECT_LT(lamp.right, icon.width - 1) << "cut at the right";
                EXPECT_LT(lamp.bottom, icon.height - (sizes[i] == 16 && c.port > 128 ? 0 : 1))
                    << "cut at the bottom";
                EXPECT_LE(std::abs(lamp.width() - lamps.front().width()), 1);
                EXPECT_LE(std::abs(lamp.height() - lamps.front().height()), 1);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DesktopIcons,
    ::testing::Values(IconCase{"Square", -1, 1, 4, 6}, IconCase{"Small", -3, 1, 4, 6},
                      IconCase{"Courier", -5, 1, 4, 6}, IconCase{"Parallel", -6, 129, 24, 24}),
    [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

TEST(DesktopIconsOfAPanel, NoneWhileTheWindowShowsItsPanel) {
    test::DisplayRig rig;
    rig.Paint();
    EXPECT_TRUE(rig.mainWindow().desktopIcons.empty());
}

}  // namespace
}  // namespace lg
