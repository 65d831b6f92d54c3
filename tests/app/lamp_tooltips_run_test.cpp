// The tooltips of the running program on the emulated PC, asked of the window system as the
// screen asks for them: over the DCD lamp of each layout chosen in Setup & About, and over the
// caption, in the window's own coordinates.
#include <gtest/gtest.h>

#include "display/layout_table.h"
#include "platform/core/window_geometry.h"
#include "sim_rig.h"
#include "support/ini_text.h"

namespace lg {
namespace {

using test::SimRig;

TEST(LampToolTipsRun, OverTheDcdLampOfEveryLayoutAndOverTheCaption) {
    SimRig rig;
    rig.writeIni(test::MainSection(1));
    struct Ask {
        std::uint64_t at;
        int layout;
        std::string expected;
    };
    const std::vector<Ask> asks = {
        {1400, 1, "DCD \u2014 carrier detect: on"},
        {1900, 2, "DCD \u2014 carrier detect: on"},
        {2400, 3, "DCD \u2014 carrier detect: on"},
        {2900, 4, "CD \u2014 carrier detect (DCD): on"},
        {3400, 5, "CD \u2014 carrier detect (DCD): on"},
    };
    std::vector<std::string> seen;
    std::string overCaption;
    rig.configure = [&](WindowSystem& windows) {
        for (const Ask& ask : asks) {
            windows.scheduler().at(ask.at, [&windows, &seen, layout = ask.layout] {
                const HWND main = windows.mainWindow();
                const WindowState* state = windows.window(main);
                const Rect client = ClientAreaOf(state->fullStyle(), state->size());
                const LampGrid& grid = FindLayout(layout)->grid;
                const Point dcd{client.left + grid.x0 + 2 * grid.dx + 4, client.top + grid.y0 + 3};
                seen.push_back(windows.toolTipAt(main, dcd));
            });
        }
        windows.scheduler().at(3600, [&windows, &overCaption] {
            overCaption = windows.toolTipAt(windows.mainWindow(), Point{50, 8});
        });
    };
    rig.run(
        "at 100 line COM1 dcd on\n"
        "at 1000 menu 301\nat 1000 click 205\nat 1500 click 206\nat 2000 click 240\n"
        "at 2500 click 245\nat 3000 click 249\nat 3800 cancel\nat 4000 end\n");
    std::vector<std::string> expected;
    for (const Ask& ask : asks) expected.push_back(ask.expected);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(overCaption, "COM 1");
}

}  // namespace
}  // namespace lg
