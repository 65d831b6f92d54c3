// The text lines under the single-row panels, drawn by the lamp display with the Qt fonts: every
// glyph of every line is whole in the panel, at every font size the settings offer.
#include <gtest/gtest.h>

#include "display/lamp_display.h"
#include "platform/qt/qt_text_renderer.h"
#include "support/fake_platform.h"
#include "support/memory_profile.h"

namespace lg {
namespace {

constexpr COLORREF kTextColour = 0x000000;
constexpr COLORREF kBackground = 0xC0C0C0;

struct PanelRig {
    test::MemoryProfile profile;
    test::FakePlatform fakes{profile};
    QtTextRenderer text;
    Platform platform{fakes.comm,
                      fakes.code,
                      fakes.hardware,
                      fakes.clock,
                      fakes.system,
                      profile,
                      fakes.windows.system,
                      text,
                      fakes.sound,
                      fakes.shell,
                      fakes.dialogs,
                      fakes.files,
                      {}};
    SharedRecord shared;
    LampDisplay display{platform, shared};
    HWND window = 0;

    explicit PanelRig(int fontSize) {
        PortSettings& s = shared.settings;
        s.NewOrientation = 3;
        s.LampLook = 1;
        s.BackgroundColor = kBackground;
        s.TextColor = kTextColour;
        s.LightColorOn = 0x0000FF;
        s.LightColorOff = 0x828282;
        s.Display3D = 2;
        s.RDTDSpeedUpdate = 5;
        s.FontSizeSPY = static_cast<std::int16_t>(fontSize);
        s.FontStyleSPY = "Arial";
        s.SmartUpdate = 1;
        s.TimerInterval = 2;
        shared.state.PortNumber = 1;
        shared.state.windowLeft = 200;
        shared.state.windowTop = 200;
        shared.state.panelRebuild = true;
        shared.state.dcb = DCB{0, 9600, 8, 0, 0};
        shared.state.dcbPort = shared.state.PortNumber;
        fakes.driver.port(0).heldByOther = true;
        CreateWindowSpec spec;
        spec.title = "Lineglow";
        spec.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
        spec.x = 200;
        spec.y = 200;
        spec.width = 10;
        spec.height = 10;
        window = fakes.windows.system.CreateWindow(spec, nullptr);
        display.LoadResources();
        display.CreateSpyFont();
    }
    const Image& Paint() {
        display.Paint(window);
        display.Paint(window);  // the second paint sees the window at its size
        static const Image none;
        const Image* painted = fakes.windows.system.lastPainted(window);
        return painted ? *painted : none;
    }
};

struct LineCase {
    const char* name;
    int layout;
    bool status;
    bool connect;
};

class PanelTextLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(PanelTextLines, GlyphsAreWholeAtEveryFontSize) {
    const LineCase& c = GetParam();
    for (int size = 6; size <= 20; ++size) {
        SCOPED_TRACE(size);
        PanelRig rig(size);
        rig.shared.settings.NewOrientation = static_cast<std::int16_t>(c.layout);
        rig.shared.settings.StatusInDisplay = c.status;
        rig.shared.settings.SpyConnectInDisplay = c.connect;
        rig.shared.lamps.serial[kDCD] = true;
        rig.shared.spy.connectText = "CONNECT 14400/ARQ";
        const Image& panel = rig.Paint();
        ASSERT_FALSE(panel.empty());
        const int line = rig.shared.state.textLineHeight;
        EXPECT_EQ(line, size);

        // Each line as it looks when nothing cuts it, where the display puts it.
        std::vector<std::string> lines;
        if (c.status) lines.push_back("COM 1  8N1 9600");
        if (c.connect) lines.push_back("CONNECT 14400/ARQ");
        int top = 24;
        for (const std::string& text : lines) {
            Image whole(panel.width, panel.height + 3 * line, kBackground);
            rig.text.DrawText(whole, rig.display.spyFont(), text,
                              Rect{4, top, panel.width - 3, whole.height}, 0, kBackground,
                              kTextColour);
            int ink = 0, missing = 0;
            for (int y = 0; y < whole.height; ++y) {
                for (int x = 0; x < whole.width; ++x) {
                    if (whole.get(x, y) != kTextColour) continue;
                    ++ink;
                    if (!panel.contains(x, y) || panel.get(x, y) != kTextColour) ++missing;
                }
            }
            EXPECT_GT(ink, 0) << text;
            EXPECT_EQ(missing, 0) << text << ": glyph pixels cut off";
            top += line - 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PanelTextLines,
                         ::testing::Values(LineCase{"OneLineUnderLayout3", 3, true, false},
                                           LineCase{"TwoLinesUnderLayout4", 4, true, true},
                                           LineCase{"ConnectLineUnderLayout5", 5, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
