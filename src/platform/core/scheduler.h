// One queue of timed events (timer expiries, device events, scenario actions) on one time
// base. The virtual scheduler's time moves only when it is told to, so a run on it reads no
// real clock; the real scheduler follows the monotonic clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace lg {

class Scheduler {
  public:
    using Callback = std::function<void()>;
    using EventId = std::uint64_t;

    virtual ~Scheduler() = default;

    // Milliseconds since the scheduler was made.
    virtual std::uint64_t now() const = 0;

    // Events due at the same time run in the order they were scheduled.
    EventId at(std::uint64_t when, Callback callback);
    EventId after(std::uint64_t delay, Callback callback) {
        return at(now() + delay, std::move(callback));
    }
    // Runs the callback once between the two times, along with the first other events that
    // run at or after `earliest`, so that it wakes nothing of its own; at `latest` when nothing
    // else ran meanwhile. nextDue() counts it at `latest`.
    EventId between(std::uint64_t earliest, std::uint64_t latest, Callback callback);
    void cancel(EventId id);
    bool pending(EventId id) const;
    std::optional<std::uint64_t> nextDue() const;

    // Runs every event due at or before now(), in time order, including events that those
    // events schedule for a time already reached. Returns how many ran.
    int runDue();

    // From inside a running event: runs its callback again at the time given, as at() would
    // schedule it now (the id returned is the new event's), without making a new callback. A
    // periodic timer re-arms so without allocating. Outside an event it is at() of nothing
    // and returns 0.
    EventId repeatAt(std::uint64_t when);

  private:
    void bringForwardEarly();

    // (time, sequence) keeps equal times in scheduling order.
    std::map<std::pair<std::uint64_t, EventId>, Callback> queue_;
    std::map<EventId, std::uint64_t> whenById_;
    EventId nextId_ = 1;
    // Events of between() that may run before their time: (earliest, id).
    std::vector<std::pair<std::uint64_t, EventId>> early_;
    bool running_ = false;
    struct Repeat {
        std::uint64_t when;
        EventId id;
    };
    std::optional<Repeat> repeat_;
};

class VirtualScheduler final : public Scheduler {
  public:
    std::uint64_t now() const override { return now_; }
    // Moves time forward (never back) without running anything.
    void advanceTo(std::uint64_t time) {
        if (time > now_) now_ = time;
    }

  private:
    std::uint64_t now_ = 0;
};

class RealScheduler final : public Scheduler {
  public:
    RealScheduler();
    std::uint64_t now() const override;

  private:
    std::int64_t originNs_;
};

}  // namespace lg
