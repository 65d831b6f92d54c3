// The window geometry of this platform: a 1-pixel border on every side, and while WS_DLGFRAME
// is set a caption of SM_CYSIZE + 1 pixels (an 18-pixel bar and the line under it) below the
// top border. The caption holds the system-menu box at its left (WS_SYSMENU), the minimise box
// at its right (WS_MINIMIZEBOX) and the title between them. Also the fixed system metrics and
// system colours, and the packing of points into lParam.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace lg {

constexpr int kWindowBorder = 1;
constexpr int kCaptionButtonSize = 18;                    // SM_CXSIZE, SM_CYSIZE
constexpr int kCaptionHeight = kCaptionButtonSize + 1;    // bar and the line under it
constexpr int kCaptionBoxWidth = kCaptionButtonSize + 1;  // a box and its edge line
constexpr Size kHeadlessScreen{640, 480};

// Everything but the screen size; 0 for an index the platform does not know.
int FixedSystemMetric(int index);
COLORREF SystemColour(int index);

// Parts of the caption in window coordinates (0, 0 = the window's top-left pixel). All empty
// while the caption is off; a box is empty when its style bit is off.
struct CaptionLayout {
    Rect bar;          // the coloured bar, without the line under it
    Rect lineBelow;    // the one-pixel line between the caption and the client area
    Rect systemBox;    // the box and its edge line (the column at its right)
    Rect minimizeBox;  // the box and its edge line (the column at its left)
    Rect title;        // between the boxes
};

bool HasCaption(std::uint32_t style);
CaptionLayout LayoutCaption(std::uint32_t style, Size window);
// The client area in window coordinates.
Rect ClientAreaOf(std::uint32_t style, Size window);
// HTSYSMENU, HTMINBUTTON, HTCAPTION, HTCLIENT or HTNOWHERE for a point in window coordinates.
// The border pixels count with what they touch.
std::int32_t HitTestWindow(std::uint32_t style, Size window, Point point);

// x in the low word, y in the high word, each as a signed 16-bit number.
constexpr std::int32_t PackPoint(Point p) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(p.y & 0xFFFF) << 16) |
                                     static_cast<std::uint32_t>(p.x & 0xFFFF));
}
constexpr Point UnpackPoint(std::int32_t packed) {
    auto word = static_cast<std::uint32_t>(packed);
    return Point{static_cast<std::int16_t>(word & 0xFFFF),
                 static_cast<std::int16_t>((word >> 16) & 0xFFFF)};
}

}  // namespace lg
