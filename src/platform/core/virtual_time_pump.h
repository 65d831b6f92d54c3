// The pump of scenario runs: simulated time on a VirtualScheduler, either as fast as the
// program can process it or paced at a multiple of real time. Native input (the windows shown
// on screen) is handled through hooks, so that this file needs no GUI toolkit.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/event_pump.h"
#include "platform/core/scheduler.h"

namespace lg {

class VirtualTimePump final : public EventPump {
  public:
    using RealClock = std::chrono::steady_clock;
    struct Hooks {
        // Handles native input without waiting.
        std::function<void()> poll;
        // Waits until the real time given, handling native input meanwhile; may return early
        // once some input was handled.
        std::function<void(RealClock::time_point until)> waitReal;
        // The real clock; steady_clock when empty.
        std::function<RealClock::time_point()> realNow;
    };

    // speed: simulated milliseconds per real millisecond; empty: as fast as possible.
    VirtualTimePump(VirtualScheduler& scheduler, std::optional<double> speed, Hooks hooks = {});

    void poll() override;
    bool waitUntil(std::optional<std::uint64_t> deadline) override;

  private:
    RealClock::time_point realNow() const;
    RealClock::time_point realTimeOf(std::uint64_t virtualTime) const;

    VirtualScheduler& scheduler_;
    std::optional<double> speed_;
    Hooks hooks_;
    // Pacing keeps simulated time tied to one real starting point, so that late wake-ups do
    // not add up; after a long stall (a handler that blocked) it starts afresh.
    bool anchored_ = false;
    RealClock::time_point anchorReal_;
    std::uint64_t anchorVirtual_ = 0;
};

}  // namespace lg
