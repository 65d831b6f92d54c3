// Dates and times of the proleptic Gregorian calendar as milliseconds since 1970-01-01 00:00,
// taken as they stand (no time zone).
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace lg {

// Milliseconds of a date and time, and back.
std::int64_t DateTimeToMs(const DateTime& dateTime);
DateTime DateTimeFromMs(std::int64_t ms);
// The same date and time with its day of the week (and fields out of range carried over).
inline DateTime DateTimeWithWeekday(const DateTime& dateTime) {
    return DateTimeFromMs(DateTimeToMs(dateTime));
}

}  // namespace lg
