#include "history/wall_clock.h"

#include <cstdio>

namespace lg {

namespace {
constexpr std::int64_t kMsPerDay = 86400000;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct Civil {
    std::int64_t year;
    int month;
    int day;
};

Civil CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return Civil{yearOfEra + era * 400 + (month <= 2), month, day};
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

std::int64_t WallMsOf(const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * kMsPerDay +
           ((t.hour * 60 + t.minute) * 60 + t.second) * std::int64_t{1000} + t.hundredths * 10;
}

DateTime DateTimeOfWallMs(std::int64_t wallMs) {
    const std::int64_t days = FloorDiv(wallMs, kMsPerDay);
    const std::int64_t inDay = wallMs - days * kMsPerDay;
    const Civil date = CivilFromDays(days);
    DateTime t;
    t.year = static_cast<std::int16_t>(date.year);
    t.month = static_cast<std::int16_t>(date.month);
    t.day = static_cast<std::int16_t>(date.day);
    t.dayOfWeek = static_cast<std::int16_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    t.hour = static_cast<std::int16_t>(inDay / 3600000);
    t.minute = static_cast<std::int16_t>(inDay / 60000 % 60);
    t.second = static_cast<std::int16_t>(inDay / 1000 % 60);
    t.hundredths = static_cast<std::int16_t>(inDay / 10 % 100);
    return t;
}

std::string ClockText(std::int64_t wallMs) {
    const DateTime t = DateTimeOfWallMs(wallMs);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

std::string ClockTextMinutes(std::int64_t wallMs) {
    const DateTime t = DateTimeOfWallMs(wallMs);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return text;
}

std::string DateText(std::int64_t wallMs) {
    const DateTime t = DateTimeOfWallMs(wallMs);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

std::string DateClockText(std::int64_t wallMs) {
    return DateText(wallMs) + " " + ClockText(wallMs);
}

}  // namespace lg
