// What the user is told when files could not be opened in a text editor: what was tried and,
// where the system says it, why it failed.
#pragma once

#include <string>
#include <string_view>

#include "platform/shell.h"

namespace lg {

// "Could not " + tried + ": " + the reason + "."; the reason of a missing file is `missing`.
// Empty when the system says no more than that it failed: the dialog's own message stands then.
std::string EditorFailureText(const ExecFailure& failure, std::string_view tried,
                              std::string_view missing);

}  // namespace lg
