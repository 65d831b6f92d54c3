// The panel layout that a NewOrientation value is drawn with. A value outside the layout table
// (0, 7, 99, a hand-edited file) is drawn as layout 1, or as its icon while it is negative, so
// that the window always has a size and a panel; the stored value is left as it is.
#pragma once

#include <cstdint>

namespace lg {

constexpr std::int16_t kFallbackLayout = 1;

constexpr std::int16_t DrawnLayout(std::int16_t newOrientation) {
    const int magnitude = newOrientation < 0 ? -newOrientation : newOrientation;
    if (magnitude >= 1 && magnitude <= 6) return newOrientation;
    return newOrientation < 0 ? -kFallbackLayout : kFallbackLayout;
}

}  // namespace lg
