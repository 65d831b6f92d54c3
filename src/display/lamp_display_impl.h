// The state behind LampDisplay: the cached images, the spy font and the steps of the paint.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "display/display_counters.h"
#include "display/lamp_display.h"
#include "display/lamp_images.h"
#include "display/layout_table.h"
#include "display/recolour.h"

namespace lg {

// A window that paints nothing itself; everything goes to the default handling.
class PlainWindow final : public WindowProc {
  public:
    explicit PlainWindow(Windowing& windowing) : windowing_(windowing) {}
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        return windowing_.DefWindowProc(window, message, wParam, lParam);
    }

  private:
    Windowing& windowing_;
};

// The sizes of the pictures the desktop shows for the minimised window.
inline constexpr int kDesktopIconSizes[] = {16, 32, 48};

// Where the title-bar mode draws in a caption, in the caption window's coordinates.
struct CaptionAnchors {
    int left = 0;        // left anchor
    int right = 0;       // right anchor
    int stripWidth = 0;  // w
    int x = 0;           // where the strip stands
    int frame = 0;       // top of the strip
    bool stripShown = false;
};

struct LampDisplay::Impl {
    Impl(Platform& platform, SharedRecord& shared);

    Platform& p;
    SharedRecord& shared;
    PortSettings& settings;
    MonitorState& state;

    BitmapLoader loader;
    std::array<Image, kLampSlotCount> lampSlots;
    std::array<Image, kBackgroundSlotCount> backgroundSlots;
    Image titleStrip;
    Image composedPanel;  // the client-area-sized panel the lamps and texts are drawn into
    bool composedExists = false;
    Image iconLogo;
    HFONT spyFont = 0;
    HWND mainWindow = 0;
    HWND captionHolder = 0;      // the window whose caption holds what the title-bar mode drew
    std::string shownShortText;  // the caption's short form, as last given to the window
    PlainWindow splashWindow;
    DisplayCounters counters;

    // Paint steps of the main window.
    void Paint(HWND window);
    // Step 1: the lamp strip and the connect time in the active window's caption.
    void TitleBarMode();
    void WipeCaptionDrawing();
    HWND ActiveTopLevel();
    void DrawCaptionConnectTime(HWND target, const CaptionAnchors& anchors);
    void ApplyLoadedNoTitleBar(HWND window);
    void SetZOrder(HWND window);
    void SizeWindow(HWND window, const LayoutInfo& layout);
    void DrawLamps(const LayoutInfo& layout);
    void HandOver(HWND window);

    // Images.
    Image Load(std::string_view name);
    void PreparePanel(BackgroundSlot slot, std::string_view name, int w, int h, int code);
    Image& PrepareTitleStrip(int stripWidth);
    // Whether the cell shows a line that the port cannot tell.
    bool LineUnknown(const LampCell& cell) const;
    // unknownLine: the lamp shows a line that the port cannot tell.
    void DrawLamp(Image& target, bool lit, int column, int row, int code, bool unknownLine = false);
    void LoadLampImage(LampSlot slot, int width, int height);
    // The image a lamp gets: lit, dark, no light (OH, SYN, an unwatched ARQ) or that of a line
    // the port cannot tell; the images of the code are loaded.
    const Image& LampImage(const LampImageSet& images, bool lit, int column, int code,
                           bool unknownLine);
    // The pictures of the minimised window for the desktop (task bar, tray), one for each of
    // kDesktopIconSizes: the lamps of the icon scaled, never cut (desktop_icons.cpp).
    std::vector<Image> DesktopIcons(const LayoutInfo& layout);
    Image WholeIconPanel(const LayoutInfo& layout);
    Image LampGridIcon(const LayoutInfo& layout, int size, std::span<const LampCell> cells,
                       int columns, int rows);
    int Centring(int imageWidth);

    // Texts.
    void DrawDisplayTexts();
    void RefreshTitleText(HWND window);
    std::string ToolTipAt(Point client);
    void CreateSpyFont();
    void ShowSplash(HWND owner);

    // Number of the panel text lines switched on (Status, SPY Connect, SPY Speed in Display).
    int TextLineCount() const;
    // Height the text lines add under a single-row panel.
    int TextLinesHeight() const;
    // Layouts 3 to 5: one row of lamps with room for the text lines under it.
    bool SingleRowPanel() const;
    Rect ClientRect();
    PanelColours Colours() const { return ColoursOf(settings); }
    void DeleteObjects();
};

}  // namespace lg
