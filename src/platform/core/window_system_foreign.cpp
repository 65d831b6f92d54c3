// The windows of other programs, as the desktop describes them to the window system.
#include "platform/core/window_system.h"
#include "platform/messages.h"

namespace lg {

std::optional<ForeignWindowInfo> WindowSystem::foreign(HWND window) const {
    if (!desktop_ || window < kFirstForeignWindow || window > kLastForeignWindow) {
        return std::nullopt;
    }
    return desktop_->window(window);
}

LRESULT WindowSystem::sendToForeign(HWND window, UINT message) {
    if (message != WM_NCACTIVATE || !foreign(window)) return 0;
    desktop_->redrawCaption(window);
    return 1;
}

void WindowSystem::DrawIntoCaption(HWND window, const Rect& dest, const Image& image) {
    const auto other = foreign(window);
    if (!other || !(other->style & WS_DLGFRAME) || image.empty()) return;
    desktop_->drawIntoCaption(window, dest, image);
}

void WindowSystem::otherProgramActivated() {
    if (find(active_)) deactivate(active_);
}

}  // namespace lg
