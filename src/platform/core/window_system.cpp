#include "platform/core/window_system.h"

#include <algorithm>

#include "platform/core/image_changes.h"
#include "platform/core/window_geometry.h"
#include "platform/messages.h"

namespace lg {

WindowSystem::WindowSystem(Scheduler& scheduler, Transcript& transcript)
    : scheduler_(scheduler),
      transcript_(transcript),
      timers_(scheduler, [this](HWND window, UINT id) { postTimer(window, id); }) {}

WindowSystem::~WindowSystem() = default;

void WindowSystem::setPresenter(WindowPresenter* presenter) {
    presenter_ = presenter;
    if (!presenter_) return;
    for (HWND handle : windows()) presenter_->windowCreated(handle);
}

WindowState* WindowSystem::find(HWND window) {
    auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
}

const WindowState* WindowSystem::find(HWND window) const {
    auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
}

const WindowState* WindowSystem::window(HWND window) const {
    return find(window);
}

std::vector<HWND> WindowSystem::windows() const {
    std::vector<HWND> handles;
    for (const auto& [handle, state] : windows_) handles.push_back(handle);
    return handles;
}

HWND WindowSystem::mainWindow() const {
    for (const auto& [handle, state] : windows_)
        if (state.owner == 0 && state.topLevel()) return handle;
    return 0;
}

std::vector<HWND> WindowSystem::mainWindows() const {
    std::vector<HWND> mains;
    for (const auto& [handle, state] : windows_)
        if (state.owner == 0 && state.topLevel()) mains.push_back(handle);
    return mains;
}

void WindowSystem::notify(HWND window, std::uint32_t changes) {
    if (presenter_ && find(window)) presenter_->windowChanged(window, changes);
}

HWND WindowSystem::CreateWindow(const CreateWindowSpec& spec, WindowProc* procedure) {
    const HWND handle = nextWindow_++;
    WindowState& state = windows_[handle];
    state.handle = handle;
    state.procedure = procedure;
    state.style = spec.style & ~(WS_VISIBLE | WS_MINIMIZE);
    state.classStyle = spec.classStyle;
    state.owner = find(spec.owner) ? spec.owner : 0;
    state.rect =
        Rect{spec.x, spec.y, spec.x + std::max(0, spec.width), spec.y + std::max(0, spec.height)};
    state.text = spec.title;
    state.background = spec.background;
    state.dialog = spec.dialog;
    state.visible = (spec.style & WS_VISIBLE) != 0;
    state.iconic = (spec.style & WS_MINIMIZE) != 0;
    state.invalid = true;
    Rect client = ClientAreaOf(state.style, state.size());
    state.reportedOrigin = Point{state.rect.left + client.left, state.rect.top + client.top};
    state.originReported = !state.iconic;
    if (presenter_) presenter_->windowCreated(handle);
    return handle;
}

bool WindowSystem::DestroyWindow(HWND window) {
    WindowState* target = find(window);
    if (!target) return false;
    if (target->destroying) return true;
    target->destroying = true;
    // Owned windows go first, as their owner still exists for them.
    for (HWND handle : windows())
        if (const WindowState* state = find(handle); state && state->owner == window)
            DestroyWindow(handle);
    if (!find(window)) return true;
    SendMessage(window, WM_DESTROY, 0, 0);
    WindowState* state = find(window);
    if (!state) return true;
    timers_.killAll(window);
    if (state->menu) {
        for (auto it = menus_.begin(); it != menus_.end();)
            it = it->second == window ? menus_.erase(it) : std::next(it);
    }
    if (active_ == window) active_ = 0;
    windows_.erase(window);
    if (presenter_) presenter_->windowDestroyed(window);
    return true;
}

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

void WindowSystem::SetClassBackground(HWND window, COLORREF colour) {
    WindowState* state = find(window);
    if (!state || state->background == colour) return;
    state->background = colour;
    notify(window, kChangeBackground);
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
    if (!state || !state->toolTips || state->iconic) return {};
    const Rect client = ClientAreaOf(state->fullStyle(), state->size());
    return state->toolTips->ToolTipAt(window, Point{point.x - client.left, point.y - client.top});
}

COLORREF WindowSystem::GetClassBackground(HWND window) {
    const WindowState* state = find(window);
    return state ? state->background : 0;
}

void WindowSystem::InvalidateRect(HWND window, bool) {
    if (WindowState* state = find(window)) state->invalid = true;
}

void WindowSystem::UpdateWindow(HWND window) {
    WindowState* state = find(window);
    if (!state || !state->visible || !state->invalid) return;
    state->invalid = false;
    SendMessage(window, WM_PAINT, 0, 0);
}

void WindowSystem::PaintClient(HWND window, const Image& image) {
    WindowState* state = find(window);
    if (!state) return;
    const bool wasIcon = state->lastPaintWasIcon;
    state->lastPaintWasIcon = state->iconic;
    state->paintedChange =
        CopyChanges(image, state->iconic ? state->iconImage : state->clientImage);
    const bool changed = state->paintedChange.width() > 0 && state->paintedChange.height() > 0;
    if (changed || wasIcon != state->lastPaintWasIcon) notify(window, kChangeImage);
}

const Image* WindowSystem::lastPainted(HWND window) const {
    const WindowState* state = find(window);
    if (!state) return nullptr;
    const Image& image = state->lastPaintWasIcon ? state->iconImage : state->clientImage;
    return image.empty() ? nullptr : &image;
}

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

SystemMenu& WindowSystem::menuOf(WindowState& state) {
    if (!state.menu) state.menu = std::make_unique<SystemMenu>();
    return *state.menu;
}

HMENU WindowSystem::GetSystemMenu(HWND window, bool revert) {
    WindowState* state = find(window);
    if (!state) return 0;
    if (revert) {
        if (state->menu) state->menu->reset();
        return 0;
    }
    menuOf(*state);
    for (const auto& [menu, owner] : menus_)
        if (owner == window) return menu;
    const HMENU menu = nextMenu_++;
    menus_[menu] = window;
    return menu;
}

WindowState* WindowSystem::findByMenu(HMENU menu, SystemMenu** items) {
    auto found = menus_.find(menu);
    WindowState* state = found == menus_.end() ? nullptr : find(found->second);
    if (state) *items = &menuOf(*state);
    return state;
}

bool WindowSystem::AppendMenu(HMENU menu, UINT flags, UINT id, std::string_view text) {
    SystemMenu* items = nullptr;
    if (!findByMenu(menu, &items)) return false;
    items->append(flags, id, text);
    return true;
}

bool WindowSystem::DeleteMenu(HMENU menu, UINT id, UINT) {
    SystemMenu* items = nullptr;
    return findByMenu(menu, &items) && items->remove(id);
}

UINT WindowSystem::CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    SystemMenu* items = nullptr;
    if (!findByMenu(menu, &items)) return 0xFFFF;
    return items->check(id, flags);
}

UINT WindowSystem::EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    SystemMenu* items = nullptr;
    if (!findByMenu(menu, &items)) return 0xFFFF;
    return items->enable(id, flags);
}

std::vector<MenuItem> WindowSystem::systemMenuItems(HWND window) const {
    const WindowState* state = find(window);
    if (!state) return {};
    return state->menu ? state->menu->items() : SystemMenu().items();
}

bool WindowSystem::systemCommandAvailable(HWND window, UINT command) const {
    const WindowState* state = find(window);
    if (!state) return false;
    if (state->menu) {
        for (const MenuItem& item : state->menu->items()) {
            if (item.id == command && item.grayed) return false;
        }
    }
    switch (command) {
        case SC_RESTORE:
            return state->iconic;
        case SC_MINIMIZE:
        case SC_MOVE:
            return !state->iconic;
        default:
            return true;
    }
}

int WindowSystem::MessageBox(HWND owner, std::string_view text, std::string_view caption,
                             UINT style) {
    const bool yesNo = (style & 0x000F) == MB_YESNO;
    int answer =
        responder_ ? responder_->answer(owner, text, caption, style) : (yesNo ? IDYES : IDOK);
    if (yesNo)
        answer = answer == IDYES ? IDYES : IDNO;
    else
        answer = IDOK;
    transcript_.messageBox(caption, text, answer == IDYES ? "Yes" : answer == IDNO ? "No" : "OK");
    return answer;
}

int WindowSystem::GetSystemMetrics(int index) {
    const Size screen = presenter_ ? presenter_->screenSize() : kHeadlessScreen;
    if (index == SM_CXSCREEN) return screen.cx;
    if (index == SM_CYSCREEN) return screen.cy;
    return FixedSystemMetric(index);
}

COLORREF WindowSystem::GetSysColor(int index) {
    return SystemColour(index);
}

}  // namespace lg
