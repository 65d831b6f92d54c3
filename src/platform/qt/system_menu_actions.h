// A window's system menu as the actions of a QMenu: each action carries its command id.
#pragma once

#include <QMenu>

#include "platform/core/window_system.h"

namespace lg {

void FillSystemMenu(QMenu& menu, const WindowSystem& windows, HWND window);

}  // namespace lg
