// Comparing and upper-casing ASCII text without regard to the locale.
#pragma once

#include <string>
#include <string_view>

namespace lg {

bool EqualNoCase(std::string_view a, std::string_view b);
std::string ToUpperAscii(std::string_view text);

}  // namespace lg
