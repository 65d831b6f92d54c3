// The timers of all windows on one scheduler. An expiry posts one WM_TIMER through the given
// callback unless a WM_TIMER of that timer is still waiting to be delivered; expiries missed
// while the program was busy are dropped, and the timer keeps its phase.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <utility>

#include "platform/core/scheduler.h"
#include "platform/win_types.h"

namespace lg {

class WindowTimers {
  public:
    using PostTimer = std::function<void(HWND window, UINT id)>;

    WindowTimers(Scheduler& scheduler, PostTimer post);
    ~WindowTimers();
    WindowTimers(const WindowTimers&) = delete;
    WindowTimers& operator=(const WindowTimers&) = delete;

    // Starts the timer, or restarts it with the new period; a period of 0 counts as 1 ms.
    // False when a new timer would exceed the limit.
    bool set(HWND window, UINT id, UINT periodMs);
    bool kill(HWND window, UINT id);
    void killAll(HWND window);
    // The posted WM_TIMER of this timer was taken from the queue (or removed from it).
    void delivered(HWND window, UINT id);

    void setLimit(int limit) { limit_ = limit; }
    bool exists(HWND window, UINT id) const { return timers_.count({window, id}) != 0; }
    int count() const { return static_cast<int>(timers_.size()); }

  private:
    using Key = std::pair<HWND, UINT>;
    struct Timer {
        std::uint64_t period = 1;
        std::uint64_t due = 0;
        Scheduler::EventId event = 0;
        bool waiting = false;  // a WM_TIMER of this timer is in the queue
    };
    void schedule(const Key& key, Timer& timer);
    void expire(const Key& key);

    Scheduler& scheduler_;
    PostTimer post_;
    std::map<Key, Timer> timers_;
    int limit_ = std::numeric_limits<int>::max();
};

}  // namespace lg
