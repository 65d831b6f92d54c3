// A lamp display whose main window lives in the platform's own window system, headless, with a
// text renderer of fixed metrics that records every call, the windows of other programs on the
// emulated desktop, and the shared record with the settings a freshly loaded serial port has.
// The window follows its WM_MOVE messages as the main window does, so that the position the
// paint places the window at is the one the window system's messages leave.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "display/bitmap_resource.h"
#include "display/lamp_display.h"
#include "display/pixel_ops.h"
#include "display/recolour.h"
#include "platform/core/emulated_desktop.h"
#include "platform/core/system_code_space.h"
#include "support/fake_platform.h"
#include "support/headless_windows.h"
#include "support/memory_profile.h"
#include "support/watched_windowing.h"

namespace lg::test {

// Every character 6 pixels wide, the font's height high (16 for the system font).
class RecordingTextRenderer : public FakeTextRenderer {
  public:
    struct Call {
        std::string text;
        Rect rect;
        UINT format;
        COLORREF background;
        COLORREF foreground;
    };
    std::vector<Call> calls;

    int DrawText(Image& target, HFONT font, std::string_view text, const Rect& rect, UINT format,
                 COLORREF background, COLORREF foreground) override {
        calls.push_back(Call{std::string(text), rect, format, background, foreground});
        return FakeTextRenderer::DrawText(target, font, text, rect, format, background, foreground);
    }
};

constexpr std::uint32_t kMainWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;

// Serial port settings as a fresh section loads them, on COM1.
inline PortSettings FreshSerialSettings() {
    PortSettings s;
    s.WindowPositionX = 200;
    s.WindowPositionY = 200;
    s.NewOrientation = 3;
    s.OrientationTitle = 3;
    s.LampLook = 1;
    s.BackgroundColor = 0xC0C0C0;
    s.TextColor = 0;
    s.LightColorOn = 0x0000FF;
    s.LightColorOff = 0x828282;
    s.Icon3D = 1;
    s.Display3D = 2;
    s.Title3D = 2;
    s.RDTDSpeedUpdate = 5;
    s.FontSizeSPY = 12;
    s.FontStyleSPY = "Arial";
    s.SmartUpdate = 1;
    s.TimerInterval = 18;
    return s;
}

// The main window's position tracking: the client origin less the border and the caption.
class PositionTracking : public WindowProc {
  public:
    PositionTracking(Windowing& windowing, MonitorState& state)
        : windowing_(windowing), state_(state) {}
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_MOVE) return windowing_.DefWindowProc(window, message, wParam, lParam);
        if (windowing_.IsIconic(window)) return 0;
        state_.windowLeft = static_cast<std::int16_t>(lParam & 0xFFFF) - 1;
        state_.windowTop = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF) -
                           windowing_.GetSystemMetrics(SM_CYCAPTION);
        return 0;
    }

  private:
    Windowing& windowing_;
    MonitorState& state_;
};

struct DisplayRig {
    MemoryProfile profile;
    FakeCommDriver driver;
    SystemCodeSpace code;
    CommApi comm{driver, code};
    FakeHardware hardware;
    FakeClock clock;
    FakeSystem system;
    HeadlessWindows windows;
    WatchedWindowing windowing{windows.system};
    EmulatedDesktop desktop{windows.system};
    RecordingTextRenderer text;
    FakeSound sound;
    FakeShell shell;
    NoDialogs dialogs;
    DiskFiles files;
    Platform platform{comm, code,  hardware, clock,   system, profile, windowing,
                      text, sound, shell,    dialogs, files,  {}};
    SharedRecord shared;
    LampDisplay display{platform, shared};
    PositionTracking tracking{windowing, shared.state};
    HWND window = 0;

    // The main window at `at`: by default where a fresh section places it.
    explicit DisplayRig(Point at = {200, 200}) {
        shared.settings = FreshSerialSettings();
        shared.state.PortNumber = 1;
        shared.state.windowLeft = at.x;
        shared.state.windowTop = at.y;
        shared.state.panelRebuild = true;
        shared.state.titleRebuild = true;
        shared.state.repaintOnce = true;
        driver.port(0).heldByOther = true;
        CreateWindowSpec spec;
        spec.title = "Lineglow";
        spec.style = kMainWindowStyle;
        spec.x = at.x;
        spec.y = at.y;
        spec.width = 10;
        spec.height = 10;
        window = windowing.CreateWindow(spec, &tracking);
        display.LoadResources();
        display.CreateSpyFont();
    }

    PortSettings& settings() { return shared.settings; }
    MonitorState& state() { return shared.state; }
    const WindowState& mainWindow() const { return *windows.system.window(window); }

    void Paint() { display.Paint(window); }
    // A paint after the settings changed, as the setup dialogs ask for it.
    void Rebuild() {
        shared.state.panelRebuild = true;
        shared.state.titleRebuild = true;
        Paint();
    }
    // What the last paint handed over (an empty image before the first).
    const Image& Painted() const {
        static const Image none;
        const Image* painted = windows.system.lastPainted(window);
        return painted ? *painted : none;
    }
};

// The lamp resource name recoloured with the lamp rules over w x h, as the display caches it.
inline Image RecolouredLamp(std::string_view name, int w, int h, const PortSettings& settings) {
    Image image = LoadBitmap(name).value_or(Image{});
    RecolourImage(image, w, h, RecolourRules::Lamp, ColoursOf(settings));
    return image;
}

// Whether image holds expected at (x, y), compared where both lie inside image.
inline bool HoldsImageAt(const Image& image, int x, int y, const Image& expected) {
    for (int ey = 0; ey < expected.height; ++ey) {
        for (int ex = 0; ex < expected.width; ++ex) {
            if (!image.contains(x + ex, y + ey)) continue;
            if (image.get(x + ex, y + ey) != expected.get(ex, ey)) return false;
        }
    }
    return true;
}

}  // namespace lg::test
