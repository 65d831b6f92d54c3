// Text from outside (a scenario file, a file name) made safe to print on a terminal: control
// bytes and bytes that are no valid UTF-8 are written as the scenario grammar writes them
// (\r, \n, \t, \xNN), so that no text can start a line of its own or send the terminal an
// escape sequence. Printable ASCII and valid UTF-8 outside the control ranges stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace lg {

std::string EscapedForMessage(std::string_view text);

}  // namespace lg
