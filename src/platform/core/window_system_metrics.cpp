// The system metrics (the screen size from the presenter, the rest fixed) and colours.
#include "platform/core/window_geometry.h"
#include "platform/core/window_system.h"

namespace lg {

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
