// The handles of the system menus: one for each window that asked for its menu, kept until the
// window goes.
#pragma once

#include <map>

#include "platform/win_types.h"

namespace lg {

class SystemMenuHandles {
  public:
    // The window's handle, made when it first asks.
    HMENU handleOf(HWND window);
    // The window's handle; 0 when it never asked.
    HMENU find(HWND window) const;
    // The window whose menu it is; 0 when there is none.
    HWND windowOf(HMENU menu) const;
    void forget(HWND window);

  private:
    std::map<HMENU, HWND> windows_;
    HMENU next_ = 0x0900;
};

}  // namespace lg
