// The window's icon at the sizes that task bars and trays ask for (16, 32 and 48 pixels): the
// pictures the program drew for them, or else the icon that the minimised window painted,
// scaled.
#pragma once

#include <QIcon>

#include <vector>

#include "platform/image.h"

namespace lg {

inline constexpr int kLiveIconSizes[] = {16, 32, 48};

QIcon LiveIcon(const Image& painted);
// The pictures of SetDesktopIcons, each at its own size; an empty icon for none.
QIcon DesktopIcon(const std::vector<Image>& pictures);

}  // namespace lg
