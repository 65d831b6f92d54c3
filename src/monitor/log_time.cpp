#include "monitor/log_time.h"

#include <cstdio>

namespace lg {

std::string FormatLogTime(const DateTime& time) {
    int year = time.year < 2000 ? time.year - 1900 : time.year - 2000;
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d/%d %02d:%02d:%02d", time.month, time.day, year,
                  time.hour, time.minute, time.second);
    return text;
}

std::string FormatDuration(std::int64_t totalSeconds) {
    if (totalSeconds < 0) totalSeconds = 0;
    std::int64_t hours = totalSeconds / 3600;
    std::int64_t minutes = (totalSeconds - hours * 3600) / 60;
    std::int64_t seconds = totalSeconds - hours * 3600 - minutes * 60;
    char text[48];
    std::snprintf(text, sizeof text, "%2lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds));
    return text;
}

}  // namespace lg
