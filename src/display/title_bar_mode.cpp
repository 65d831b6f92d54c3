// The title-bar mode: a strip of lamps, and the connect time, drawn into the caption of the
// active top-level window of whatever program has the focus.
#include <cmath>
#include <cstdint>
#include <string>

#include "display/lamp_display_impl.h"
#include "display/pixel_ops.h"

namespace lg {

namespace {

constexpr HFONT kCaptionFont = 0;  // the system font, which captions use

// The caption boxes that a style puts at one end of the caption, each SM_CXSIZE wide plus its
// edge line.
int BoxesWidth(std::uint32_t style, std::uint32_t boxes, int boxWidth) {
    int width = 0;
    for (std::uint32_t box : {WS_SYSMENU, WS_MAXIMIZEBOX, WS_MINIMIZEBOX}) {
        if ((boxes & box) && (style & box)) width += boxWidth;
    }
    return width;
}

std::string ConnectTimeText(std::int32_t seconds) {
    const std::int32_t hours = seconds / 3600;
    const std::int32_t minutes = (seconds - 3600 * hours) / 60;
    const std::int32_t rest = seconds - 3600 * hours - 60 * minutes;
    auto twoDigits = [](std::int32_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(rest) + " ";
}

}  // namespace

HWND LampDisplay::Impl::ActiveTopLevel() {
    HWND target = p.windowing.GetActiveWindow();
    while (HWND parent = p.windowing.GetParent(target)) target = parent;
    return target;
}

void LampDisplay::Impl::TitleBarMode() {
    Windowing& w = p.windowing;
    const bool dcd = shared.lamps.serial[kDCD];
    const bool stripShown = settings.Title == 1 || (settings.Title == 2 && dcd);
    const bool connectTimeShown = dcd && settings.DisplayConnectTime == 1;
    if (!stripShown && !connectTimeShown) {
        WipeCaptionDrawing();
        return;
    }
    const HWND target = ActiveTopLevel();
    if (target != state.titleTarget) state.repaintCount = 0;

    const std::uint32_t style = w.GetWindowLong(target, GWL_STYLE);
    const Rect rect = w.GetWindowRect(target);
    const TitleStripInfo* strip = FindTitleStrip(settings.OrientationTitle);
    const int stripWidth = strip ? strip->width : 0;
    const int box = w.GetSystemMetrics(SM_CXSIZE) + w.GetSystemMetrics(SM_CXBORDER);
    const int room = rect.width() - stripWidth -
                     BoxesWidth(style, WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX, box);
    const bool captioned = (style & WS_DLGFRAME) && !(style & (WS_POPUP | WS_CHILD));
    if (!captioned || w.IsIconic(target) || !(style & WS_MINIMIZEBOX) || room <= 0 ||
        target == mainWindow) {
        return;
    }
    state.titleTarget = target;

    const bool thickFrame = (style & WS_THICKFRAME) != 0;
    CaptionAnchors anchors;
    anchors.stripWidth = stripWidth;
    anchors.stripShown = stripShown;
    anchors.frame = w.GetSystemMetrics(thickFrame ? SM_CYFRAME : SM_CYBORDER);
    anchors.left = settings.TitleBarOffset + anchors.frame + 1 +
                   ((style & WS_SYSMENU) ? w.GetSystemMetrics(SM_CXSIZE) : 0);
    anchors.right = rect.width() - settings.TitleBarOffset - stripWidth -
                    BoxesWidth(style, WS_MAXIMIZEBOX | WS_MINIMIZEBOX, box) -
                    w.GetSystemMetrics(thickFrame ? SM_CXFRAME : SM_CXBORDER) +
                    (w.GetSystemMetrics(SM_CXSIZE) > 20 ? 3 : 0);
    anchors.x = settings.TitleBarLeft == 1 ? anchors.left : anchors.right;

    if (stripShown && strip) {
        Image& stripImage = PrepareTitleStrip(stripWidth);
        const bool portChosen = state.PortNumber != 0;
        const LampState lamps = shared.lamps.shown();
        for (const LampCell& cell : strip->lamps) {
            const bool lit = portChosen && LampLit(cell, lamps, settings, state.dcb.BaudRate);
            const bool unknown = LineUnknown(cell);
            DrawLamp(stripImage, lit && !unknown, cell.column, 0, kTitleStripCode, unknown);
        }
        const int height = w.GetSystemMetrics(SM_CYCAPTION) - 2;
        Image stretched(stripWidth, height);
        StretchBlt(stretched, 0, 0, stripWidth, height, stripImage, 0, 0, stripWidth,
                   kTitleStripHeight);
        w.DrawIntoCaption(
            target, Rect{anchors.x, anchors.frame, anchors.x + stripWidth, anchors.frame + height},
            stretched);
    }
    if (connectTimeShown) DrawCaptionConnectTime(target, anchors);
    captionHolder = target;
}

// Once the title-bar mode is turned off, the caption that holds its drawing is drawn afresh by
// its owner, so that no stale strip is left in it.
void LampDisplay::Impl::WipeCaptionDrawing() {
    if (captionHolder == 0) return;
    const HWND holder = captionHolder;
    captionHolder = 0;
    if (p.windowing.IsWindow(holder) && ActiveTopLevel() == holder) {
        p.windowing.SendMessage(holder, WM_NCACTIVATE, 1, 0);
    }
}

void LampDisplay::Impl::DrawCaptionConnectTime(HWND target, const CaptionAnchors& anchors) {
    const auto elapsed = static_cast<std::int32_t>(p.clock.GetTickCount() - state.connectTick);
    const auto seconds =
        static_cast<std::int32_t>(std::lround(settings.NegotiationDelay + elapsed / 1000.0));
    if (seconds == state.shownConnectSeconds) return;

    const std::string text = ConnectTimeText(seconds);
    const Size extent = p.text.GetTextExtent(kCaptionFont, text);
    int x = 0;
    if (settings.TitleLogLeft == 1) {
        x = anchors.stripShown && settings.TitleBarLeft == 1 ? anchors.left + anchors.stripWidth + 3
                                                             : anchors.left + 3;
    } else {
        x = anchors.stripShown && settings.TitleBarLeft == 0
                ? anchors.right
                : anchors.right + anchors.stripWidth + 3;
        x -= extent.cx;
    }
    const Rect rect{x, anchors.frame + 1, x + extent.cx, anchors.frame + 1 + extent.cy};
    const bool active = target == p.windowing.GetActiveWindow();
    const COLORREF background =
        p.windowing.GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF foreground =
        p.windowing.GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    Image image(extent.cx, extent.cy, background);
    p.text.DrawText(image, kCaptionFont, text, Rect{0, 0, extent.cx, extent.cy}, DT_NOPREFIX,
                    background, foreground);
    p.windowing.DrawIntoCaption(target, rect, image);
    state.shownConnectSeconds = seconds;
}

}  // namespace lg
