// A running dialog as text, one line per control: ID KIND CHECK ENABLED "TEXT", with CHECK 0, 1
// or 2 for check boxes and radio buttons and "-" for the rest, ENABLED 1 or 0, and TEXT in the
// escapes of scenario texts. A list's TEXT is its selected entry (empty when none); each entry
// follows on a line of its own, indented by two blanks. Controls without an id show -1.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/dialog_state.h"

namespace lg {

std::string DumpDialog(const DialogState& dialog);

// text in double quotes with \r \n \t \\ \" and \xNN for other control characters.
std::string QuoteScenarioText(std::string_view text);

}  // namespace lg
