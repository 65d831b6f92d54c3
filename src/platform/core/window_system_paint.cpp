// Painting: which windows need a paint, and what the last paint of each handed over.
#include "platform/core/image_changes.h"
#include "platform/core/window_system.h"
#include "platform/messages.h"

namespace lg {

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

}  // namespace lg
