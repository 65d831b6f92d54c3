#include "platform/core/window_geometry.h"

#include <algorithm>
#include <utility>

#include "platform/messages.h"

namespace lg {

namespace {

// SM_CXMIN: the narrowest window that still shows its system-menu box, some title and its
// minimise box. SM_CYMIN: a window of nothing but its caption and borders.
constexpr std::pair<int, int> kMetrics[] = {
    {SM_CYCAPTION, kWindowBorder + kCaptionHeight},
    {SM_CXBORDER, kWindowBorder},
    {SM_CYBORDER, kWindowBorder},
    {SM_CXICON, 32},
    {SM_CYICON, 32},
    {SM_CXMIN, 100},
    {SM_CYMIN, 2 * kWindowBorder + kCaptionHeight},
    {SM_CXSIZE, kCaptionButtonSize},
    {SM_CYSIZE, kCaptionButtonSize},
    {SM_CXFRAME, 4},
    {SM_CYFRAME, 4},
};

constexpr std::pair<int, COLORREF> kColours[] = {
    {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
    {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
    {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
    {COLOR_INACTIVECAPTIONTEXT, RGB(192, 192, 192)},
};

bool Inside(const Rect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

int FixedSystemMetric(int index) {
    for (const auto& [key, value] : kMetrics)
        if (key == index) return value;
    return 0;
}

COLORREF SystemColour(int index) {
    for (const auto& [key, value] : kColours)
        if (key == index) return value;
    return 0;
}

bool HasCaption(std::uint32_t style) {
    return (style & WS_DLGFRAME) != 0;
}

CaptionLayout LayoutCaption(std::uint32_t style, Size window) {
    CaptionLayout layout;
    if (!HasCaption(style)) return layout;
    const int left = kWindowBorder;
    const int right = std::max(left, window.cx - kWindowBorder);
    const int top = kWindowBorder;
    const int bottom = top + kCaptionButtonSize;
    layout.bar = Rect{left, top, right, bottom};
    layout.lineBelow = Rect{left, bottom, right, bottom + 1};
    int titleLeft = left;
    int titleRight = right;
    if (style & WS_SYSMENU) {
        layout.systemBox = Rect{left, top, std::min(right, left + kCaptionBoxWidth), bottom};
        titleLeft = layout.systemBox.right;
    }
    if (style & WS_MINIMIZEBOX) {
        layout.minimizeBox =
            Rect{std::max(titleLeft, right - kCaptionBoxWidth), top, right, bottom};
        titleRight = layout.minimizeBox.left;
    }
    layout.title = Rect{titleLeft, top, std::max(titleLeft, titleRight), bottom};
    return layout;
}

Rect ClientAreaOf(std::uint32_t style, Size window) {
    const int top = kWindowBorder + (HasCaption(style) ? kCaptionHeight : 0);
    return Rect{kWindowBorder, top, std::max(kWindowBorder, window.cx - kWindowBorder),
                std::max(top, window.cy - kWindowBorder)};
}

std::int32_t HitTestWindow(std::uint32_t style, Size window, Point p) {
    if (p.x < 0 || p.y < 0 || p.x >= window.cx || p.y >= window.cy) return HTNOWHERE;
    if (!HasCaption(style) || p.y >= kWindowBorder + kCaptionHeight) return HTCLIENT;
    // The top border and the line under the caption belong to the caption; the side borders
    // to the box or bar beside them.
    Point inBar{std::clamp(p.x, kWindowBorder, std::max(kWindowBorder, window.cx - 2)),
                kWindowBorder};
    CaptionLayout layout = LayoutCaption(style, window);
    if (Inside(layout.systemBox, inBar)) return HTSYSMENU;
    if (Inside(layout.minimizeBox, inBar)) return HTMINBUTTON;
    return HTCAPTION;
}

}  // namespace lg
