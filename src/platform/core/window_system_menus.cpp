// The system menus of the windows: their handles, their items and the commands they offer.
#include "platform/core/window_system.h"
#include "platform/messages.h"

namespace lg {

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
    return menuHandles_.handleOf(window);
}

WindowState* WindowSystem::findByMenu(HMENU menu, SystemMenu** items) {
    WindowState* state = find(menuHandles_.windowOf(menu));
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

}  // namespace lg
