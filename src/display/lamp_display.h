// The lamp display of the main window: the paint (panel, live icon), the caption and panel
// texts, the spy font and the splash window. The main window owns one and calls it from its
// message handlers; it reads and writes the shared record.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "display/display_counters.h"
#include "monitor/shared_record.h"
#include "platform/platform.h"

namespace lg {

class LampDisplay {
  public:
    LampDisplay(Platform& platform, SharedRecord& shared);
    ~LampDisplay();
    LampDisplay(const LampDisplay&) = delete;
    LampDisplay& operator=(const LampDisplay&) = delete;

    // Construction: loads "DISPLAY", "DISPLAY_Empty" and "ICON_LOGO".
    void LoadResources();
    // The WM_PAINT handler of the main window.
    void Paint(HWND window);
    // Sets the main window's caption text (only when it changed).
    void RefreshTitleText(HWND window);
    // (Re)creates the font of the panel text lines.
    void CreateSpyFont();
    // Shows the splash window owned by owner; the shared record's splash refers to it.
    void ShowSplash(HWND owner);
    // Draws one lamp into target at the cell of (column, row) of the layout code.
    void DrawLamp(Image& target, bool state, int column, int row, int code);
    // Releases every cached image, brush and font (close handler).
    void DeleteObjects();
    // The tooltip at a client point of the panel: over a lamp its name, meaning and state;
    // elsewhere, the caption over it too, the whole caption text. None on the icon.
    std::string ToolTipAt(Point client);

    // Reloads the title strip of the magnitude of Orientation Title when titleRebuild asks for
    // it and returns it, for the lamps (DrawLamp with kTitleStripCode) to be drawn into.
    Image& PrepareTitleStrip(int stripWidth);

    // Where bitmaps come from; the program's resources (LoadBitmap) unless replaced.
    using BitmapLoader = std::function<std::optional<Image>(std::string_view name)>;
    void SetBitmapLoader(BitmapLoader loader);

    const DisplayCounters& counters() const;
    // The panel (or icon) as the last paint composed it, before any cut to the icon size.
    const Image& composedPanel() const;
    // "ICON_LOGO", the icon shown while the window is dragged as an icon.
    const Image& iconLogo() const;
    HFONT spyFont() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lg
