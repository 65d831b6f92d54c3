#include "platform/core/calendar.h"

namespace lg {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

}  // namespace

std::int64_t DateTimeToMs(const DateTime& t) {
    const std::int64_t days =
        DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    return days * kMsPerDay + ((t.hour * 60 + t.minute) * 60 + t.second) * std::int64_t{1000} +
           t.hundredths * 10;
}

DateTime DateTimeFromMs(std::int64_t ms) {
    std::int64_t days = ms / kMsPerDay;
    std::int64_t rest = ms % kMsPerDay;
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    std::int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    DateTime t;
    t.year = static_cast<std::int16_t>(year);
    t.month = static_cast<std::int16_t>(month);
    t.day = static_cast<std::int16_t>(day);
    // 1970-01-01 was a Thursday.
    t.dayOfWeek = static_cast<std::int16_t>(((days % 7) + 11) % 7);
    t.hour = static_cast<std::int16_t>(rest / 3'600'000);
    t.minute = static_cast<std::int16_t>(rest / 60'000 % 60);
    t.second = static_cast<std::int16_t>(rest / 1000 % 60);
    t.hundredths = static_cast<std::int16_t>(rest % 1000 / 10);
    return t;
}

}  // namespace lg
