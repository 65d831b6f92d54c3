#include "platform/core/window_timers.h"

#include <algorithm>
#include <vector>

namespace lg {

WindowTimers::WindowTimers(Scheduler& scheduler, PostTimer post)
    : scheduler_(scheduler), post_(std::move(post)) {}

WindowTimers::~WindowTimers() {
    for (auto& [key, timer] : timers_) scheduler_.cancel(timer.event);
}

bool WindowTimers::set(HWND window, UINT id, UINT periodMs) {
    Key key{window, id};
    auto found = timers_.find(key);
    if (found == timers_.end()) {
        if (count() >= limit_) return false;
        found = timers_.emplace(key, Timer{}).first;
    } else {
        scheduler_.cancel(found->second.event);
    }
    Timer& timer = found->second;
    timer.period = std::max<std::uint64_t>(1, periodMs);
    timer.due = scheduler_.now() + timer.period;
    schedule(key, timer);
    return true;
}

bool WindowTimers::kill(HWND window, UINT id) {
    auto found = timers_.find({window, id});
    if (found == timers_.end()) return false;
    scheduler_.cancel(found->second.event);
    timers_.erase(found);
    return true;
}

void WindowTimers::killAll(HWND window) {
    std::vector<UINT> ids;
    for (const auto& [key, timer] : timers_)
        if (key.first == window) ids.push_back(key.second);
    for (UINT id : ids) kill(window, id);
}

void WindowTimers::delivered(HWND window, UINT id) {
    auto found = timers_.find({window, id});
    if (found != timers_.end()) found->second.waiting = false;
}

void WindowTimers::schedule(const Key& key, Timer& timer) {
    timer.event = scheduler_.at(timer.due, [this, key] { expire(key); });
}

void WindowTimers::expire(const Key& key) {
    auto found = timers_.find(key);
    if (found == timers_.end()) return;
    Timer& timer = found->second;
    const std::uint64_t now = scheduler_.now();
    timer.due += timer.period;
    if (timer.due <= now) timer.due += ((now - timer.due) / timer.period + 1) * timer.period;
    timer.event = scheduler_.repeatAt(timer.due);
    if (!timer.waiting) {
        timer.waiting = true;
        post_(key.first, key.second);
    }
}

}  // namespace lg
