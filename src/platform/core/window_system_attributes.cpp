// What the windows show besides their paint: style, texts, background, tooltips and desktop
// icons.
#include "platform/core/window_geometry.h"
#include "platform/core/window_system.h"
#include "platform/messages.h"

namespace lg {

std::uint32_t WindowSystem::GetWindowLong(HWND window, int index) {
    if (index != GWL_STYLE) return 0;
    if (const WindowState* state = find(window)) return state->fullStyle();
    const auto other = foreign(window);
    return other ? other->style : 0;
}

std::uint32_t WindowSystem::SetWindowLong(HWND window, int index, std::uint32_t value) {
    WindowState* state = find(window);
    if (!state || index != GWL_STYLE) return 0;
    const std::uint32_t previous = state->fullStyle();
    // Visibility and the iconic state change only through ShowWindow.
    const std::uint32_t style = value & ~(WS_VISIBLE | WS_MINIMIZE);
    if (style != state->style) {
        state->style = style;
        notify(window, kChangeStyle);
    }
    return previous;
}

std::string WindowSystem::GetWindowText(HWND window) {
    const WindowState* state = find(window);
    return state ? state->text : std::string();
}

void WindowSystem::SetWindowText(HWND window, std::string_view text) {
    WindowState* state = find(window);
    if (!state || state->text == text) return;
    state->text = std::string(text);
    if (window == mainWindow()) transcript_.caption(text);
    notify(window, kChangeText);
}

void WindowSystem::setPanelName(HWND window, std::string name) {
    WindowState* state = find(window);
    if (!state || state->panelName == name) return;
    state->panelName = std::move(name);
    notify(window, kChangeText);
}

void WindowSystem::SetClassBackground(HWND window, COLORREF colour) {
    WindowState* state = find(window);
    if (!state || state->background == colour) return;
    state->background = colour;
    notify(window, kChangeBackground);
}

COLORREF WindowSystem::GetClassBackground(HWND window) {
    const WindowState* state = find(window);
    return state ? state->background : 0;
}

void WindowSystem::SetWindowShortText(HWND window, std::string_view text) {
    WindowState* state = find(window);
    if (!state || state->shortText == text) return;
    state->shortText = std::string(text);
    notify(window, kChangeText);
}

void WindowSystem::SetToolTipSource(HWND window, ToolTipSource* source) {
    if (WindowState* state = find(window)) state->toolTips = source;
}

void WindowSystem::SetDesktopIcons(HWND window, std::vector<Image> icons) {
    WindowState* state = find(window);
    if (!state || state->desktopIcons == icons) return;
    state->desktopIcons = std::move(icons);
    notify(window, kChangeDesktopIcons);
}

std::string WindowSystem::toolTipAt(HWND window, Point point) {
    const WindowState* state = find(window);
    if (!state || state->iconic) return {};
    const Rect client = ClientAreaOf(state->fullStyle(), state->size());
    std::string text;
    if (state->toolTips) {
        text =
            state->toolTips->ToolTipAt(window, Point{point.x - client.left, point.y - client.top});
    }
    // Over the caption the tooltip names the panel's device first.
    if (state->panelName.empty() || point.y >= client.top) return text;
    return text.empty() ? state->panelName : state->panelName + "\n" + text;
}

}  // namespace lg
