#include "support/fake_windowing.h"

#include <algorithm>

#include "platform/core/window_geometry.h"

namespace lg::test {

namespace {
constexpr int kBorder = 1;
constexpr int kCaption = 19;  // SM_CYSIZE + 1
}  // namespace

HWND FakeWindowing::CreateWindow(const CreateWindowSpec& spec, WindowProc* procedure) {
    HWND h = next_++;
    Window w;
    w.spec = spec;
    w.procedure = procedure;
    w.style = spec.style;
    w.rect = Rect{spec.x, spec.y, spec.x + spec.width, spec.y + spec.height};
    w.visible = (spec.style & WS_VISIBLE) != 0;
    w.text = spec.title;
    w.background = spec.background;
    w.reportedOrigin = clientOrigin(w);
    windows[h] = w;
    return h;
}

Point FakeWindowing::clientOrigin(const Window& w) const {
    int caption = (w.style & WS_DLGFRAME) ? kCaption : 0;
    return Point{w.rect.left + kBorder, w.rect.top + kBorder + caption};
}

void FakeWindowing::sendMoveIfChanged(HWND window) {
    Window& w = windows[window];
    if (w.iconic) return;
    Point origin = clientOrigin(w);
    if (w.reportedOrigin == origin) return;
    w.reportedOrigin = origin;
    SendMessage(window, WM_MOVE, 0, PackPoint(origin));
}

bool FakeWindowing::DestroyWindow(HWND window) { return windows.erase(window) != 0; }

LRESULT FakeWindowing::DefWindowProc(HWND window, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_NCHITTEST: {
            if (!IsWindow(window)) return HTNOWHERE;
            const Window& w = windows[window];
            int y = static_cast<std::int16_t>((lParam >> 16) & 0xFFFF);
            if ((w.style & WS_DLGFRAME) && y < w.rect.top + kBorder + kCaption) return HTCAPTION;
            return HTCLIENT;
        }
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_QUERYOPEN:
            return 1;
        default:
            return 0;
    }
}

std::uint32_t FakeWindowing::GetWindowLong(HWND window, int index) {
    if (index != GWL_STYLE || !IsWindow(window)) return 0;
    return windows[window].style;
}

std::uint32_t FakeWindowing::SetWindowLong(HWND window, int index, std::uint32_t value) {
    if (index != GWL_STYLE || !IsWindow(window)) return 0;
    std::uint32_t old = windows[window].style;
    windows[window].style = value;
    return old;
}

bool FakeWindowing::SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy,
                                 UINT flags) {
    if (!IsWindow(window)) return false;
    Window& w = windows[window];
    if (!(flags & SWP_NOMOVE)) {
        int width = w.rect.width(), height = w.rect.height();
        w.rect = Rect{x, y, x + width, y + height};
    }
    if (!(flags & SWP_NOSIZE)) {
        w.rect.right = w.rect.left + cx;
        w.rect.bottom = w.rect.top + cy;
    }
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST) w.topmost = true;
        if (insertAfter == HWND_NOTOPMOST) w.topmost = false;
    }
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) sendMoveIfChanged(window);
    return true;
}

bool FakeWindowing::ShowWindow(HWND window, int command) {
    if (!IsWindow(window)) return false;
    Window& w = windows[window];
    bool was = w.visible;
    bool wasIconic = w.iconic;
    w.visible = command != SW_HIDE;
    if (command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) {
        w.iconic = true;
        w.reportedOrigin.reset();
    }
    if (command == SW_SHOWNORMAL || command == SW_RESTORE) w.iconic = false;
    if (wasIconic && !w.iconic) sendMoveIfChanged(window);
    return was;
}

bool FakeWindowing::IsIconic(HWND window) { return IsWindow(window) && windows[window].iconic; }

Rect FakeWindowing::GetWindowRect(HWND window) {
    return IsWindow(window) ? windows[window].rect : Rect{};
}

Rect FakeWindowing::GetClientRect(HWND window) {
    if (!IsWindow(window)) return Rect{};
    const Window& w = windows[window];
    if (w.iconic) return Rect{0, 0, 32, 32};
    int caption = (w.style & WS_DLGFRAME) ? kCaption : 0;
    return Rect{0, 0, std::max(0, w.rect.width() - 2 * kBorder),
                std::max(0, w.rect.height() - 2 * kBorder - caption)};
}

std::string FakeWindowing::GetWindowText(HWND window) {
    return IsWindow(window) ? windows[window].text : std::string();
}

void FakeWindowing::SetWindowText(HWND window, std::string_view text) {
    if (IsWindow(window)) windows[window].text = std::string(text);
}

void FakeWindowing::SetClassBackground(HWND window, COLORREF colour) {
    if (IsWindow(window)) windows[window].background = colour;
}

COLORREF FakeWindowing::GetClassBackground(HWND window) {
    return IsWindow(window) ? windows[window].background : 0;
}

void FakeWindowing::InvalidateRect(HWND window, bool) {
    if (IsWindow(window)) windows[window].invalid = true;
}

void FakeWindowing::UpdateWindow(HWND window) {
    if (!IsWindow(window) || !windows[window].invalid) return;
    windows[window].invalid = false;
    SendMessage(window, WM_PAINT, 0, 0);
}

void FakeWindowing::PaintClient(HWND window, const Image& image) {
    if (!IsWindow(window)) return;
    windows[window].painted = image;
    ++paintCount;
}

HWND FakeWindowing::GetWindow(HWND window, int relation) {
    if (relation != GW_OWNER || !IsWindow(window)) return 0;
    return windows[window].spec.owner;
}

bool FakeWindowing::PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    posted.push_back(Posted{window, message, wParam, lParam});
    return true;
}

LRESULT FakeWindowing::SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window)) return 0;
    WindowProc* procedure = windows[window].procedure;
    if (!procedure) return DefWindowProc(window, message, wParam, lParam);
    return procedure->WndProc(window, message, wParam, lParam);
}

UINT FakeWindowing::SetTimer(HWND window, UINT id, UINT elapseMs) {
    auto key = std::make_pair(window, id);
    if (!timers.count(key)) {
        if (timersLeft <= 0) return 0;
        --timersLeft;
    }
    timers[key] = Timer{elapseMs};
    return id;
}

bool FakeWindowing::KillTimer(HWND window, UINT id) {
    if (!timers.erase(std::make_pair(window, id))) return false;
    ++timersLeft;
    return true;
}

HMENU FakeWindowing::GetSystemMenu(HWND window, bool) {
    if (!IsWindow(window)) return 0;
    Window& w = windows[window];
    if (!w.menu) {
        w.menu = nextMenu_++;
        menus[w.menu];
    }
    return w.menu;
}

bool FakeWindowing::AppendMenu(HMENU menu, UINT flags, UINT id, std::string_view text) {
    if (!menus.count(menu)) return false;
    menus[menu].push_back(MenuItem{flags, id, std::string(text), (flags & MF_CHECKED) != 0});
    return true;
}

bool FakeWindowing::DeleteMenu(HMENU menu, UINT id, UINT) {
    auto it = menus.find(menu);
    if (it == menus.end()) return false;
    auto& items = it->second;
    auto found = std::find_if(items.begin(), items.end(),
                              [id](const MenuItem& item) { return item.id == id; });
    if (found == items.end()) return false;
    items.erase(found);
    return true;
}

UINT FakeWindowing::CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    auto it = menus.find(menu);
    if (it == menus.end()) return 0xFFFF;
    for (MenuItem& item : it->second) {
        if (item.id == id) {
            UINT previous = item.checked ? MF_CHECKED : MF_UNCHECKED;
            item.checked = (flags & MF_CHECKED) != 0;
            return previous;
        }
    }
    return 0xFFFF;
}

UINT FakeWindowing::EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    auto it = menus.find(menu);
    if (it == menus.end()) return 0xFFFF;
    for (MenuItem& item : it->second) {
        if (item.id == id) {
            UINT previous = item.grayed ? MF_GRAYED : MF_ENABLED;
            item.grayed = (flags & MF_GRAYED) != 0;
            return previous;
        }
    }
    return 0xFFFF;
}

int FakeWindowing::MessageBox(HWND owner, std::string_view text, std::string_view caption,
                              UINT style) {
    boxes.push_back(Box{owner, std::string(text), std::string(caption), style});
    if (!answers.empty()) {
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return (style & MB_YESNO) ? IDYES : IDOK;
}

int FakeWindowing::GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: return screen.cx;
        case SM_CYSCREEN: return screen.cy;
        case SM_CYCAPTION: return 20;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXSIZE:
        case SM_CYSIZE: return 18;
        case SM_CXFRAME:
        case SM_CYFRAME: return 4;
        case SM_CXICON:
        case SM_CYICON: return 32;
        case SM_CXMIN: return 100;
        case SM_CYMIN: return 24;
        default: return 0;
    }
}

COLORREF FakeWindowing::GetSysColor(int index) {
    switch (index) {
        case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
        case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
        case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
        case COLOR_INACTIVECAPTIONTEXT: return RGB(192, 192, 192);
        default: return 0;
    }
}

void FakeWindowing::deliverPosted() {
    while (!posted.empty()) {
        Posted p = posted.front();
        posted.erase(posted.begin());
        if (p.message == WM_QUIT) {
            quit = true;
            continue;
        }
        SendMessage(p.window, p.message, p.wParam, p.lParam);
    }
}

}  // namespace lg::test
