// The emulated PC's clock: every reading follows the virtual scheduler, so a scenario's time is
// the only time there is. GetTickCount is tickBase + the scheduler's milliseconds, wrapping at
// 2^32; the local date and time are the start plus the same milliseconds.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/calendar.h"
#include "platform/core/scheduler.h"
#include "platform/system.h"

namespace lg {

class SimClock : public Clock {
  public:
    // start nothing: the host's local time at construction.
    explicit SimClock(VirtualScheduler& scheduler, std::optional<DateTime> start = std::nullopt,
                      std::uint32_t tickBase = 0);

    std::uint32_t GetTickCount() override;
    DateTime GetLocalDateTime() override;
    // Moves the scheduler on by ms, running the events that fall due on the way.
    void Sleep(std::uint32_t ms) override;

    const DateTime& start() const { return start_; }

  private:
    VirtualScheduler& scheduler_;
    DateTime start_;
    std::int64_t startMs_;  // start_ as milliseconds since 1970-01-01 00:00 (no time zone)
    std::uint32_t tickBase_;
};

// The host's local date and time now.
DateTime HostLocalDateTime();

}  // namespace lg
