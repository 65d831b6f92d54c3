// The windows of other programs on the desktop, as the window system answers for them: which
// one is active, what kind of window it is, where its frame is, and drawing into its caption.
// Two desktops provide it: the X11 screen of the host, and the emulated desktop of scenario
// runs. Their window handles come from a range of their own (kFirstForeignWindow upwards), so
// they never meet the handles of the program's own windows.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/image.h"
#include "platform/win_types.h"

namespace lg {

constexpr HWND kFirstForeignWindow = 0x8000;
constexpr HWND kLastForeignWindow = 0xFFF0;

struct ForeignWindowInfo {
    // GWL_STYLE bits: WS_DLGFRAME for a caption the desktop lets us draw into, WS_POPUP for
    // dialogs and other secondary windows, the boxes of the caption, WS_VISIBLE, WS_MINIMIZE.
    std::uint32_t style = 0;
    Rect rect;        // the whole window (its frame) on the screen
    HWND parent = 0;  // the window a dialog belongs to; 0 for a top-level window
};

class ForeignDesktop {
  public:
    virtual ~ForeignDesktop() = default;
    // The active window when it belongs to another program; 0 when no window is active or the
    // active one is the program's own.
    virtual HWND activeWindow() = 0;
    virtual std::optional<ForeignWindowInfo> window(HWND window) = 0;
    // Puts image, stretched to dest (window coordinates: 0, 0 is the top-left of the frame),
    // into the window's caption. It stays there until the window's owner draws its caption
    // again: it gets or loses the focus, is minimised, resized or closed, or redrawCaption.
    virtual void drawIntoCaption(HWND window, const Rect& dest, const Image& image) = 0;
    // The owner draws the window's caption again (it was sent WM_NCACTIVATE): whatever the
    // program drew into it is gone.
    virtual void redrawCaption(HWND window) = 0;
    // One of the program's own windows became active: the active window of the desktop lost
    // the focus.
    virtual void ownWindowActivated() = 0;
};

}  // namespace lg
