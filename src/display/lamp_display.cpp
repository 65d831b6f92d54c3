#include "display/lamp_display.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "display/bitmap_resource.h"
#include "display/lamp_display_impl.h"
#include "display/lamp_hit_test.h"
#include "display/lamp_tooltips.h"
#include "display/pixel_ops.h"
#include "display/status_texts.h"
#include "settings/drawn_layout.h"

namespace lg {

LampDisplay::Impl::Impl(Platform& platform, SharedRecord& record)
    : p(platform),
      shared(record),
      settings(record.settings),
      state(record.state),
      loader([](std::string_view name) { return LoadBitmap(name); }),
      splashWindow(platform.windowing) {}

// The lamps in the active window's caption; then the main window and its panel, or its icon
// while minimised: caption, z-order, size and background of the window, then the panel composed
// off screen and copied to the window once.
void LampDisplay::Impl::Paint(HWND window) {
    mainWindow = window;
    TitleBarMode();
    if (state.splash != 0 && settings.NewOrientation < 0) return;

    ApplyLoadedNoTitleBar(window);
    SetZOrder(window);
    // Only the text lines use the spy font's height; a panel without them never loads the font.
    if (TextLineCount() > 0) state.textLineHeight = p.text.GetTextMetrics(spyFont).tmHeight;

    const LayoutInfo& layout = *FindLayout(DrawnLayout(settings.NewOrientation));
    SizeWindow(window, layout);
    p.windowing.SetClassBackground(window, Colours().background);

    if (!layout.isIcon() || !state.windows95) {
        PreparePanel(layout.slot, layout.background, layout.imageWidth, layout.imageHeight,
                     layout.code);
        DrawLamps(layout);
    }
    if (SingleRowPanel() && TextLineCount() > 0) DrawDisplayTexts();

    HandOver(window);
    if (state.repaintOnce) {
        p.windowing.InvalidateRect(window, false);
        state.repaintOnce = false;
    }
    if (state.repaintCount < std::numeric_limits<std::int16_t>::max()) ++state.repaintCount;
}

// A No Title Bar just loaded is negative: the caption is flipped once and the value becomes 1,
// whatever its magnitude (the rest of the program knows a hidden caption only as 1).
void LampDisplay::Impl::ApplyLoadedNoTitleBar(HWND window) {
    if (settings.NoTitleBar >= 0) return;
    std::uint32_t style = p.windowing.GetWindowLong(window, GWL_STYLE);
    p.windowing.SetWindowLong(window, GWL_STYLE, style ^ WS_DLGFRAME);
    settings.NoTitleBar = 1;
}

void LampDisplay::Impl::SetZOrder(HWND window) {
    bool onTop = settings.OnTop == 1 || (settings.OnTop == 2 && state.activityOnTop);
    p.windowing.SetWindowPos(window, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                             SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}

void LampDisplay::Impl::SizeWindow(HWND window, const LayoutInfo& layout) {
    Windowing& w = p.windowing;
    if (settings.NewOrientation < 0) {
        w.ShowWindow(window, SW_MINIMIZE);
        return;
    }
    int captionHeight = w.GetSystemMetrics(SM_CYSIZE);
    Size size = LayoutWindowSize(layout, captionHeight);
    state.panelWidth = size.cx;
    state.panelHeight = size.cy;
    if (layout.hasTextLines()) state.panelHeight += TextLinesHeight();
    bool captionHidden = settings.NoTitleBar == 1;
    if (captionHidden) state.panelHeight -= captionHeight + 1;
    w.ShowWindow(window, SW_SHOWNORMAL);
    int top = captionHidden ? state.windowTop + captionHeight + 1 : state.windowTop;
    state.panelWidth = std::max(state.panelWidth, w.GetSystemMetrics(SM_CXMIN));
    w.SetWindowPos(window, 0, state.windowLeft, top, state.panelWidth, state.panelHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void LampDisplay::Impl::DrawLamps(const LayoutInfo& layout) {
    // No port chosen: every lamp is off.
    bool portChosen = state.PortNumber != 0;
    if (portChosen && layout.hasHighSpeedLamp()) {
        if (p.comm.GetCommState(static_cast<std::int16_t>(state.PortNumber - 1), state.dcb) == 0)
            state.dcbPort = state.PortNumber;
    }
    const LampState lamps = shared.lamps.shown();
    for (const LampCell& cell : layout.lamps) {
        bool lit = portChosen && LampLit(cell, lamps, settings, state.dcb.BaudRate);
        bool unknown = LineUnknown(cell);
        DrawLamp(composedPanel, lit && !unknown, cell.column, cell.row, layout.code, unknown);
    }
}

bool LampDisplay::Impl::LineUnknown(const LampCell& cell) const {
    return state.portCondition == PortCondition::LinesUnknown && cell.kind == LampKind::Serial &&
           IsPortLine(cell.index);
}

// The one copy to the window. An icon is cut to the platform's icon size; the desktop gets
// pictures of the lamps at its own sizes.
void LampDisplay::Impl::HandOver(HWND window) {
    ++counters.paints;
    if (settings.NewOrientation >= 0) {
        p.windowing.PaintClient(window, composedPanel);
        return;
    }
    const LayoutInfo* layout = FindLayout(DrawnLayout(settings.NewOrientation));
    if (layout && !state.windows95) p.windowing.SetDesktopIcons(window, DesktopIcons(*layout));
    int iconWidth = p.windowing.GetSystemMetrics(SM_CXICON);
    int iconHeight = p.windowing.GetSystemMetrics(SM_CYICON);
    if (composedPanel.width <= iconWidth && composedPanel.height <= iconHeight) {
        p.windowing.PaintClient(window, composedPanel);
    } else {
        p.windowing.PaintClient(window, CropImage(composedPanel, iconWidth, iconHeight));
    }
}

std::string LampDisplay::Impl::ToolTipAt(Point client) {
    if (settings.NewOrientation < 0) return {};
    const int code = DrawnLayout(settings.NewOrientation);
    const int clientWidth = mainWindow ? ClientRect().right : 0;
    if (const LampCell* cell = client.y >= 0 ? LampCellAt(code, client, clientWidth) : nullptr) {
        LampTipState tip;
        tip.lineUnknown = LineUnknown(*cell);
        tip.lit = state.PortNumber != 0 && !tip.lineUnknown &&
                  LampLit(*cell, shared.lamps.shown(), settings, state.dcb.BaudRate);
        tip.arqWatched = settings.SpyConnectInDisplay == 1 || settings.SpyConnectInTitle == 1;
        return LampToolTip(*cell, code, tip);
    }
    std::string caption = TitleText(shared);
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    return caption;
}

int LampDisplay::Impl::TextLineCount() const {
    return (settings.StatusInDisplay == 1) + (settings.SpyConnectInDisplay == 1) +
           (settings.SpySpeedInDisplay == 1);
}

int LampDisplay::Impl::TextLinesHeight() const {
    int lines = TextLineCount();
    return lines * state.textLineHeight + (lines > 0 ? 1 : 0);
}

bool LampDisplay::Impl::SingleRowPanel() const {
    return settings.NewOrientation >= 3 && settings.NewOrientation <= 5;
}

Rect LampDisplay::Impl::ClientRect() {
    return p.windowing.GetClientRect(mainWindow);
}

void LampDisplay::Impl::DeleteObjects() {
    lampSlots.fill(Image{});
    backgroundSlots.fill(Image{});
    titleStrip = Image{};
    composedPanel = Image{};
    composedExists = false;
    iconLogo = Image{};
    if (spyFont != 0) {
        p.text.DeleteFont(spyFont);
        spyFont = 0;
    }
}

LampDisplay::LampDisplay(Platform& platform, SharedRecord& shared)
    : impl_(std::make_unique<Impl>(platform, shared)) {}

LampDisplay::~LampDisplay() = default;

void LampDisplay::LoadResources() {
    impl_->backgroundSlots[kDisplaySlot] = impl_->Load(BackgroundResourceName(kDisplaySlot));
    impl_->backgroundSlots[kDisplayEmptySlot] =
        impl_->Load(BackgroundResourceName(kDisplayEmptySlot));
    impl_->iconLogo = impl_->Load("ICON_LOGO");
}

void LampDisplay::Paint(HWND window) {
    impl_->Paint(window);
}
void LampDisplay::RefreshTitleText(HWND window) {
    impl_->RefreshTitleText(window);
}
void LampDisplay::CreateSpyFont() {
    impl_->CreateSpyFont();
}
void LampDisplay::ShowSplash(HWND owner) {
    impl_->ShowSplash(owner);
}
void LampDisplay::DrawLamp(Image& target, bool state, int column, int row, int code) {
    impl_->DrawLamp(target, state, column, row, code);
}
void LampDisplay::DeleteObjects() {
    impl_->DeleteObjects();
}
std::string LampDisplay::ToolTipAt(Point client) {
    return impl_->ToolTipAt(client);
}
Image& LampDisplay::PrepareTitleStrip(int stripWidth) {
    return impl_->PrepareTitleStrip(stripWidth);
}
void LampDisplay::SetBitmapLoader(BitmapLoader loader) {
    impl_->loader = std::move(loader);
}
const DisplayCounters& LampDisplay::counters() const {
    return impl_->counters;
}
const Image& LampDisplay::composedPanel() const {
    return impl_->composedPanel;
}
const Image& LampDisplay::iconLogo() const {
    return impl_->iconLogo;
}
HFONT LampDisplay::spyFont() const {
    return impl_->spyFont;
}

}  // namespace lg
