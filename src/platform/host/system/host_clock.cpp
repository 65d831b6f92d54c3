#include "platform/host/system/host_clock.h"

#include <time.h>

#include <cerrno>

namespace lg {

std::uint32_t HostClock::GetTickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                       static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
    return static_cast<std::uint32_t>(ms);
}

DateTime HostClock::GetLocalDateTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    DateTime result;
    result.year = static_cast<std::int16_t>(local.tm_year + 1900);
    result.month = static_cast<std::int16_t>(local.tm_mon + 1);
    result.day = static_cast<std::int16_t>(local.tm_mday);
    result.dayOfWeek = static_cast<std::int16_t>(local.tm_wday);
    result.hour = static_cast<std::int16_t>(local.tm_hour);
    result.minute = static_cast<std::int16_t>(local.tm_min);
    result.second = static_cast<std::int16_t>(local.tm_sec);
    result.hundredths = static_cast<std::int16_t>(now.tv_nsec / 10000000);
    return result;
}

void HostClock::Sleep(std::uint32_t ms) {
    timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

}  // namespace lg
