// The windows themselves: made, found and destroyed; the presenter hears of each.
#include "platform/core/window_system.h"

#include <algorithm>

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
    if (state->menu) menuHandles_.forget(window);
    if (active_ == window) active_ = 0;
    windows_.erase(window);
    if (presenter_) presenter_->windowDestroyed(window);
    return true;
}

}  // namespace lg
