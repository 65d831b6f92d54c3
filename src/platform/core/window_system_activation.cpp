// The program's own desktop: which window is active, and which window owns which.
#include "platform/core/window_system.h"
#include "platform/messages.h"

namespace lg {

HWND WindowSystem::GetActiveWindow() {
    if (desktop_) {
        if (HWND other = desktop_->activeWindow()) return other;
    }
    return find(active_) ? active_ : 0;
}

HWND WindowSystem::GetParent(HWND window) {
    // The parent of a child window, the owner of a popup; top-level windows have none.
    const WindowState* state = find(window);
    if (!state) {
        const auto other = foreign(window);
        return other && IsWindow(other->parent) ? other->parent : 0;
    }
    if (!(state->style & (WS_CHILD | WS_POPUP))) return 0;
    return find(state->owner) ? state->owner : 0;
}

HWND WindowSystem::GetWindow(HWND window, int relation) {
    const WindowState* state = find(window);
    if (!state || relation != GW_OWNER) return 0;
    return find(state->owner) ? state->owner : 0;
}

void WindowSystem::activate(HWND window, bool fromProgram) {
    if (active_ == window || !find(window)) return;
    const HWND previous = active_;
    active_ = window;
    if (find(previous)) {
        SendMessage(previous, WM_NCACTIVATE, 0, 0);
        SendMessage(previous, WM_ACTIVATE, 0, static_cast<LPARAM>(window & 0xFFFF));
    }
    if (!find(window) || active_ != window) return;
    if (desktop_) desktop_->ownWindowActivated();
    SendMessage(window, WM_NCACTIVATE, 1, 0);
    SendMessage(window, WM_ACTIVATE, 1, static_cast<LPARAM>(previous & 0xFFFF));
    if (fromProgram) notify(window, kChangeActivate);
}

void WindowSystem::deactivate(HWND window) {
    if (active_ != window) return;
    active_ = 0;
    SendMessage(window, WM_NCACTIVATE, 0, 0);
    SendMessage(window, WM_ACTIVATE, 0, 0);
}

}  // namespace lg
