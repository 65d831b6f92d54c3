// The icon that a minimised window paints, as the window's icon at the sizes that task bars and
// trays ask for: 16, 32 and 48 pixels.
#pragma once

#include <QIcon>

#include "platform/image.h"

namespace lg {

inline constexpr int kLiveIconSizes[] = {16, 32, 48};

QIcon LiveIcon(const Image& painted);

}  // namespace lg
