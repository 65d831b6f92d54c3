// The real clock: GetTickCount from CLOCK_MONOTONIC, the local date and time, and Sleep.
#pragma once

#include "platform/system.h"

namespace lg {

class HostClock : public Clock {
  public:
    std::uint32_t GetTickCount() override;
    DateTime GetLocalDateTime() override;
    void Sleep(std::uint32_t ms) override;
};

}  // namespace lg
