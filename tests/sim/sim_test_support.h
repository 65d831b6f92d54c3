// Helpers for the emulated PC's tests: an in-memory profile and running the virtual scheduler.
#pragma once

#include <cstdint>

#include "platform/core/scheduler.h"
#include "support/memory_profile.h"

namespace lg::test {

// Runs every event due up to time, moving the clock event by event.
inline void RunUntil(VirtualScheduler& scheduler, std::uint64_t time) {
    scheduler.runDue();
    for (auto due = scheduler.nextDue(); due && *due <= time; due = scheduler.nextDue()) {
        scheduler.advanceTo(*due);
        scheduler.runDue();
    }
    scheduler.advanceTo(time);
    scheduler.runDue();
}

inline void RunFor(VirtualScheduler& scheduler, std::uint64_t ms) {
    RunUntil(scheduler, scheduler.now() + ms);
}

}  // namespace lg::test
