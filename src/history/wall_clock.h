// Local date and time as milliseconds, so that the history can place a moment of the monitor's
// timeline on the clock and a time of the call logs on the timeline. The local time is taken as
// it reads: a clock change in between moves what follows by as much.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"

namespace lg {

// Milliseconds since 1970-01-01 00:00:00 as the local clock reads, and back.
std::int64_t WallMsOf(const DateTime& time);
DateTime DateTimeOfWallMs(std::int64_t wallMs);

// "14:03:27", "14:03", "2024-05-01 14:03:27", "2024-05-01".
std::string ClockText(std::int64_t wallMs);
std::string ClockTextMinutes(std::int64_t wallMs);
std::string DateClockText(std::int64_t wallMs);
std::string DateText(std::int64_t wallMs);

// The timeline's moments on the clock: one moment of each, taken together.
class WallClockMap {
  public:
    void set(std::uint64_t ms, std::int64_t wallMs) {
        ms_ = ms;
        wallMs_ = wallMs;
    }
    std::int64_t wallOf(std::int64_t ms) const {
        return wallMs_ + (ms - static_cast<std::int64_t>(ms_));
    }
    std::int64_t msOf(std::int64_t wallMs) const {
        return static_cast<std::int64_t>(ms_) + (wallMs - wallMs_);
    }

  private:
    std::uint64_t ms_ = 0;
    std::int64_t wallMs_ = 0;
};

}  // namespace lg
