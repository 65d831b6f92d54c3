// Who answers a message box: a real dialog on screen, or the scenario of a run.
#pragma once

#include <string_view>

#include "platform/win_types.h"

namespace lg {

class MessageBoxResponder {
  public:
    virtual ~MessageBoxResponder() = default;
    // IDOK, IDYES or IDNO (anything else counts as IDOK for MB_OK, IDNO for MB_YESNO).
    virtual int answer(HWND owner, std::string_view text, std::string_view caption, UINT style) = 0;
};

}  // namespace lg
