// What the message loop waits on: the native input of the system that shows the windows, and
// the time of the scheduler that holds the timers and device events.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/scheduler.h"

namespace lg {

class EventPump {
  public:
    virtual ~EventPump() = default;
    // Handles native input that is already there, without waiting.
    virtual void poll() = 0;
    // Waits until the deadline (a time of the scheduler; none: no scheduled event) or until
    // native input was handled, whichever comes first. False when nothing can ever happen
    // again, which ends the message loop.
    virtual bool waitUntil(std::optional<std::uint64_t> deadline) = 0;
};

// For unit tests: no native input; virtual time jumps straight to the next deadline.
class HeadlessPump final : public EventPump {
  public:
    explicit HeadlessPump(VirtualScheduler& scheduler) : scheduler_(scheduler) {}
    void poll() override {}
    bool waitUntil(std::optional<std::uint64_t> deadline) override {
        if (!deadline) return false;
        scheduler_.advanceTo(*deadline);
        return true;
    }

  private:
    VirtualScheduler& scheduler_;
};

}  // namespace lg
