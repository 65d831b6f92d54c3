// Text forms used in the call logs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"

namespace lg {

// "M/D/Y HH:MM:SS": month and day without leading zeros, the year less 1900 before 2000 and
// less 2000 from then on, the time in two-digit fields.
std::string FormatLogTime(const DateTime& time);

// "  Time= " follows with this: hours with width 2 (padded with a blank; longer calls simply
// grow), minutes and seconds with two digits.
std::string FormatDuration(std::int64_t totalSeconds);

}  // namespace lg
