#include "platform/core/scheduler.h"

#include <chrono>

namespace lg {

Scheduler::EventId Scheduler::at(std::uint64_t when, Callback callback) {
    EventId id = nextId_++;
    queue_.emplace(std::make_pair(when, id), std::move(callback));
    whenById_.emplace(id, when);
    return id;
}

void Scheduler::cancel(EventId id) {
    auto it = whenById_.find(id);
    if (it == whenById_.end()) return;
    queue_.erase(std::make_pair(it->second, id));
    whenById_.erase(it);
}

bool Scheduler::pending(EventId id) const { return whenById_.count(id) != 0; }

std::optional<std::uint64_t> Scheduler::nextDue() const {
    if (queue_.empty()) return std::nullopt;
    return queue_.begin()->first.first;
}

int Scheduler::runDue() {
    int ran = 0;
    while (!queue_.empty() && queue_.begin()->first.first <= now()) {
        auto node = queue_.extract(queue_.begin());
        whenById_.erase(node.key().second);
        node.mapped()();
        ++ran;
    }
    return ran;
}

namespace {
std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

RealScheduler::RealScheduler() : originNs_(steadyNs()) {}

std::uint64_t RealScheduler::now() const {
    return static_cast<std::uint64_t>((steadyNs() - originNs_) / 1'000'000);
}

}  // namespace lg
