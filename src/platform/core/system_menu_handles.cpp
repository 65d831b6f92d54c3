#include "platform/core/system_menu_handles.h"

#include <iterator>

namespace lg {

HMENU SystemMenuHandles::handleOf(HWND window) {
    if (const HMENU menu = find(window)) return menu;
    const HMENU menu = next_++;
    windows_[menu] = window;
    return menu;
}

HMENU SystemMenuHandles::find(HWND window) const {
    for (const auto& [menu, owner] : windows_)
        if (owner == window) return menu;
    return 0;
}

HWND SystemMenuHandles::windowOf(HMENU menu) const {
    auto found = windows_.find(menu);
    return found == windows_.end() ? 0 : found->second;
}

void SystemMenuHandles::forget(HWND window) {
    for (auto it = windows_.begin(); it != windows_.end();)
        it = it->second == window ? windows_.erase(it) : std::next(it);
}

}  // namespace lg
