#include "platform/sim/sim_clock.h"

#include <ctime>

namespace lg {

DateTime HostLocalDateTime() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    DateTime t;
    if (!local) return DateTimeFromMs(0);
    t.year = static_cast<std::int16_t>(local->tm_year + 1900);
    t.month = static_cast<std::int16_t>(local->tm_mon + 1);
    t.day = static_cast<std::int16_t>(local->tm_mday);
    t.dayOfWeek = static_cast<std::int16_t>(local->tm_wday);
    t.hour = static_cast<std::int16_t>(local->tm_hour);
    t.minute = static_cast<std::int16_t>(local->tm_min);
    t.second = static_cast<std::int16_t>(local->tm_sec);
    return t;
}

SimClock::SimClock(VirtualScheduler& scheduler, std::optional<DateTime> start,
                   std::uint32_t tickBase)
    : scheduler_(scheduler),
      start_(start ? *start : HostLocalDateTime()),
      startMs_(DateTimeToMs(start_)),
      tickBase_(tickBase) {}

std::uint32_t SimClock::GetTickCount() {
    return static_cast<std::uint32_t>(tickBase_ + scheduler_.now());
}

DateTime SimClock::GetLocalDateTime() {
    return DateTimeFromMs(startMs_ + static_cast<std::int64_t>(scheduler_.now()));
}

void SimClock::Sleep(std::uint32_t ms) {
    const std::uint64_t until = scheduler_.now() + ms;
    scheduler_.runDue();
    for (auto due = scheduler_.nextDue(); due && *due <= until; due = scheduler_.nextDue()) {
        scheduler_.advanceTo(*due);
        scheduler_.runDue();
    }
    scheduler_.advanceTo(until);
    scheduler_.runDue();
}

}  // namespace lg
