// The default window procedure and the native input that the presenter hands in.
#include "platform/core/window_geometry.h"
#include "platform/core/window_system.h"
#include "platform/messages.h"

namespace lg {

namespace {
constexpr WPARAM kSystemCommandMask = 0xFFF0;  // the low four bits are the system's own

bool NonClient(LRESULT hit) {
    return hit != HTCLIENT && hit != HTNOWHERE;
}
}  // namespace

LRESULT WindowSystem::DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowState* state = find(window);
    if (!state) return 0;
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_NCHITTEST: {
            const Point screen = UnpackPoint(lParam);
            return HitTestWindow(state->fullStyle(), state->size(),
                                 Point{screen.x - state->rect.left, screen.y - state->rect.top});
        }
        case WM_SYSCOMMAND:
            switch (wParam & kSystemCommandMask) {
                case SC_MINIMIZE:
                    ShowWindow(window, SW_MINIMIZE);
                    break;
                case SC_RESTORE:
                    restoreRequest(window);
                    break;
                case SC_CLOSE:
                    SendMessage(window, WM_CLOSE, 0, 0);
                    break;
                case SC_MOVE:
                    if (presenter_ && !state->iconic) presenter_->beginKeyboardMove(window);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_QUERYOPEN:
        case WM_QUERYENDSESSION:
            return 1;
        case WM_NCACTIVATE:
            state->captionActive = wParam != 0;
            notify(window, kChangeCaption);
            return 1;
        case WM_NCLBUTTONDOWN:
            if (wParam == HTCAPTION && presenter_)
                presenter_->beginDrag(window, UnpackPoint(lParam));
            if (wParam == HTSYSMENU) openSystemMenuOf(window);
            if (wParam == HTMINBUTTON) SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
            return 0;
        default:
            return 0;
    }
}

LRESULT WindowSystem::hitTest(HWND window, Point screen) {
    return SendMessage(window, WM_NCHITTEST, 0, PackPoint(screen));
}

void WindowSystem::mousePress(HWND window, Point screen, WPARAM keys) {
    heldKeys_ = keys;
    clientPress_ = 0;
    const LRESULT hit = hitTest(window, screen);
    if (!find(window)) return;
    if (NonClient(hit)) {
        SendMessage(window, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), PackPoint(screen));
    } else if (hit == HTCLIENT) {
        clientPress_ = window;
        SendMessage(window, WM_LBUTTONDOWN, keys | MK_LBUTTON,
                    PackPoint(clientPoint(window, screen)));
    }
}

void WindowSystem::mouseRelease(HWND window, Point screen, WPARAM keys) {
    heldKeys_ = keys;
    // Only a press that went to the client area is followed by its release.
    if (clientPress_ != window || !find(window)) return;
    clientPress_ = 0;
    SendMessage(window, WM_LBUTTONUP, keys, PackPoint(clientPoint(window, screen)));
}

Point WindowSystem::clientPoint(HWND window, Point screen) const {
    const WindowState* state = find(window);
    if (!state) return screen;
    const Rect client = ClientAreaOf(state->fullStyle(), state->size());
    return Point{screen.x - state->rect.left - client.left,
                 screen.y - state->rect.top - client.top};
}

std::int16_t WindowSystem::GetKeyState(int virtualKey) {
    const WPARAM bit = virtualKey == VK_CONTROL ? MK_CONTROL
                       : virtualKey == VK_SHIFT ? MK_SHIFT
                                                : 0;
    return (heldKeys_ & bit) != 0 ? std::int16_t(-128) : std::int16_t(0);
}

void WindowSystem::mouseDoubleClick(HWND window, Point screen) {
    heldKeys_ = 0;
    const LRESULT hit = hitTest(window, screen);
    if (find(window) && hit == HTCAPTION)
        SendMessage(window, WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(hit), PackPoint(screen));
}

void WindowSystem::mouseRightPress(HWND window, Point screen) {
    heldKeys_ = 0;
    const LRESULT hit = hitTest(window, screen);
    if (find(window) && NonClient(hit))
        SendMessage(window, WM_NCRBUTTONDOWN, static_cast<WPARAM>(hit), PackPoint(screen));
}

void WindowSystem::systemMenuChosen(HWND window, UINT command) {
    PostMessage(window, WM_SYSCOMMAND, command, 0);
}

void WindowSystem::systemMenuKey(HWND window) {
    if (find(window)) openSystemMenuOf(window);
}

void WindowSystem::prepareSystemMenu(HWND window) {
    if (!find(window)) return;
    SendMessage(window, WM_INITMENU, static_cast<WPARAM>(menuHandles_.find(window)), 0);
}

void WindowSystem::openSystemMenuOf(HWND window) {
    if (!find(window) || !presenter_) return;
    prepareSystemMenu(window);
    const WindowState* state = find(window);
    if (!state) return;
    // Under the system-menu box, or at the top-left of a window without caption.
    const int below = kWindowBorder + (HasCaption(state->style) ? kCaptionHeight : 0);
    presenter_->openSystemMenu(window,
                               Point{state->rect.left + kWindowBorder, state->rect.top + below});
}

void WindowSystem::nativeMoved(HWND window, Point topLeft) {
    WindowState* state = find(window);
    if (!state || state->iconic) return;
    if (topLeft == Point{state->rect.left, state->rect.top}) return;
    const Size size = state->size();
    state->rect = Rect{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy};
    sendMoveIfChanged(window);
}

bool WindowSystem::restoreRequest(HWND window) {
    const WindowState* state = find(window);
    if (!state) return false;
    if (!state->iconic) return true;
    const LRESULT open = SendMessage(window, WM_QUERYOPEN, 0, 0);
    state = find(window);
    if (!state) return false;
    if (open == 0) {
        notify(window, kChangeIconic);  // the presenter shows it iconic again
        return false;
    }
    if (state->iconic) ShowWindow(window, SW_RESTORE);
    return true;
}

void WindowSystem::minimizeRequest(HWND window) {
    const WindowState* state = find(window);
    if (!state || state->iconic) return;
    SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    state = find(window);
    if (state && !state->iconic) notify(window, kChangeIconic);  // refused: shown normal again
}

void WindowSystem::closeRequest(HWND window) {
    if (find(window)) SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void WindowSystem::nativeActivated(HWND window, bool active) {
    if (!find(window)) return;
    if (active)
        activate(window, false);
    else
        deactivate(window);
}

}  // namespace lg
