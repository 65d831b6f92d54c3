// Where the windows are, how large, and whether they are shown, hidden or iconic.
#include <algorithm>

#include "platform/core/window_geometry.h"
#include "platform/core/window_system.h"
#include "platform/messages.h"

namespace lg {

bool WindowSystem::SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy,
                                UINT flags) {
    WindowState* state = find(window);
    if (!state) return false;
    const Rect before = state->rect;
    const Rect clientBefore = ClientAreaOf(state->style, state->size());
    Rect rect = before;
    if (!(flags & SWP_NOMOVE)) rect = Rect{x, y, x + before.width(), y + before.height()};
    if (!(flags & SWP_NOSIZE))
        rect = Rect{rect.left, rect.top, rect.left + std::max(0, cx), rect.top + std::max(0, cy)};
    std::uint32_t changes = 0;
    if (rect != before) {
        state->rect = rect;
        changes |= kChangeGeometry;
        const Rect clientAfter = ClientAreaOf(state->style, state->size());
        // The newly exposed part of the client area needs a paint.
        if (clientAfter.width() > clientBefore.width() ||
            clientAfter.height() > clientBefore.height())
            state->invalid = true;
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
            const bool topmost = insertAfter == HWND_TOPMOST;
            if (topmost != state->topmost) {
                state->topmost = topmost;
                changes |= kChangeTopmost;
            }
        } else if (insertAfter == HWND_TOP) {
            changes |= kChangeRaise;
        }
    }
    if (changes) notify(window, changes);
    // A call that neither moves nor sizes the window (a z-order change) leaves its frame and
    // client area as they were, even after a style change, and tells the window nothing.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) sendMoveIfChanged(window);
    return true;
}

void WindowSystem::sendMoveIfChanged(HWND window) {
    WindowState* state = find(window);
    if (!state || state->iconic) return;
    const Rect client = ClientAreaOf(state->style, state->size());
    const Point origin{state->rect.left + client.left, state->rect.top + client.top};
    if (state->originReported && origin == state->reportedOrigin) return;
    state->reportedOrigin = origin;
    state->originReported = true;
    SendMessage(window, WM_MOVE, 0, PackPoint(origin));
}

bool WindowSystem::ShowWindow(HWND window, int command) {
    WindowState* state = find(window);
    if (!state) return false;
    const bool wasVisible = state->visible;
    const bool wasIconic = state->iconic;
    std::uint32_t changes = 0;
    switch (command) {
        case SW_HIDE:
            state->visible = false;
            if (wasVisible) changes |= kChangeVisible;
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            state->visible = true;
            state->iconic = true;
            if (!wasVisible) changes |= kChangeVisible;
            if (!wasIconic) {
                changes |= kChangeIconic;
                state->invalid = true;  // the icon is to be painted
                state->originReported = false;
            }
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            state->visible = true;
            state->iconic = false;
            if (!wasVisible) changes |= kChangeVisible;
            if (wasIconic) changes |= kChangeIconic;
            if (changes) state->invalid = true;
            break;
        default:  // any other way of showing keeps the iconic state
            state->visible = true;
            if (!wasVisible) {
                changes |= kChangeVisible;
                state->invalid = true;
            }
            break;
    }
    if (changes) notify(window, changes);
    if (command == SW_HIDE || command == SW_MINIMIZE || command == SW_SHOWMINIMIZED ||
        state->iconic) {
        if (changes && active_ == window) deactivate(window);
    } else if (changes) {
        activate(window, true);
        if (wasIconic) sendMoveIfChanged(window);
    }
    return wasVisible;
}

bool WindowSystem::IsIconic(HWND window) {
    if (const WindowState* state = find(window)) return state->iconic;
    const auto other = foreign(window);
    return other && (other->style & WS_MINIMIZE);
}

Rect WindowSystem::GetWindowRect(HWND window) {
    if (const WindowState* state = find(window)) return state->rect;
    const auto other = foreign(window);
    return other ? other->rect : Rect{};
}

Rect WindowSystem::GetClientRect(HWND window) {
    const WindowState* state = find(window);
    if (!state) return Rect{};
    if (state->iconic)
        return Rect{0, 0, FixedSystemMetric(SM_CXICON), FixedSystemMetric(SM_CYICON)};
    const Rect client = ClientAreaOf(state->style, state->size());
    return Rect{0, 0, client.width(), client.height()};
}

}  // namespace lg
