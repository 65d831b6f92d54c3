// The system menu of one window: its items in order, found by command id.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace lg {

struct MenuItem {
    UINT id = 0;
    std::string text;  // '&' marks the mnemonic, "&&" is a '&'
    bool separator = false;
    bool checked = false;
    bool grayed = false;
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

class SystemMenu {
  public:
    // "&Restore", "&Move", "Minimi&ze" (the program's "Update Lamps &Now!" has the N), a separator
    // and "&Close" with their SC_ commands.
    SystemMenu();

    const std::vector<MenuItem>& items() const { return items_; }
    void reset();
    void append(UINT flags, UINT id, std::string_view text);
    // Removes the first item with that id; false when there is none.
    bool remove(UINT id);
    // Sets the check state of the first item with that id; returns MF_CHECKED or MF_UNCHECKED
    // as it was before, or 0xFFFF when there is no such item.
    UINT check(UINT id, UINT flags);
    // The same for MF_GRAYED / MF_ENABLED.
    UINT enable(UINT id, UINT flags);

  private:
    std::vector<MenuItem> items_;
};

}  // namespace lg
