// The number syntax of the settings and of the SYSTEM.INI base addresses: leading blanks, an
// optional sign, then decimal digits or "$" and hexadecimal digits, and nothing after them.
#pragma once

#include <cstdint>
#include <string_view>

namespace lg {

struct NumberResult {
    bool ok = false;
    std::int32_t value = 0;  // 0 when not ok
    int errorPosition = 0;   // 1-based index of the offending character; 0 when ok
};

// Signed 32-bit: a decimal value that does not fit fails, and so do more than 8 hexadecimal
// digits ("$FFFFFFFF" is -1). Where the text ends too early, the position is one past its end.
NumberResult ConvertNumber(std::string_view text);

}  // namespace lg
