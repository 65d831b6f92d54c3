#include "platform/core/scheduler.h"

#include <algorithm>
#include <chrono>

namespace lg {

Scheduler::EventId Scheduler::at(std::uint64_t when, Callback callback) {
    EventId id = nextId_++;
    queue_.emplace(std::make_pair(when, id), std::move(callback));
    whenById_.emplace(id, when);
    return id;
}

Scheduler::EventId Scheduler::between(std::uint64_t earliest, std::uint64_t latest,
                                      Callback callback) {
    const EventId id = at(std::max(earliest, latest), std::move(callback));
    if (earliest < latest) early_.emplace_back(earliest, id);
    return id;
}

void Scheduler::cancel(EventId id) {
    std::erase_if(early_, [id](const auto& early) { return early.second == id; });
    if (repeat_ && repeat_->id == id) repeat_.reset();
    auto it = whenById_.find(id);
    if (it == whenById_.end()) return;
    queue_.erase(std::make_pair(it->second, id));
    whenById_.erase(it);
}

bool Scheduler::pending(EventId id) const {
    return whenById_.count(id) != 0 || (repeat_ && repeat_->id == id);
}

std::optional<std::uint64_t> Scheduler::nextDue() const {
    if (queue_.empty()) return std::nullopt;
    return queue_.begin()->first.first;
}

int Scheduler::runDue() {
    int ran = 0;
    if (!early_.empty()) bringForwardEarly();
    while (!queue_.empty() && queue_.begin()->first.first <= now()) {
        auto node = queue_.extract(queue_.begin());
        auto idNode = whenById_.extract(node.key().second);
        // An event may run a modal loop that runs other events: the outer one's state waits.
        const bool outerRunning = running_;
        const std::optional<Repeat> outerRepeat = repeat_;
        running_ = true;
        repeat_.reset();
        node.mapped()();
        const std::optional<Repeat> again = repeat_;
        running_ = outerRunning;
        repeat_ = outerRepeat;
        if (again) {
            node.key() = {again->when, again->id};
            idNode.key() = again->id;
            idNode.mapped() = again->when;
            queue_.insert(std::move(node));
            whenById_.insert(std::move(idNode));
        }
        ++ran;
    }
    return ran;
}

// An event of between() whose earliest time has come joins the events due now.
void Scheduler::bringForwardEarly() {
    const std::uint64_t current = now();
    if (queue_.empty() || queue_.begin()->first.first > current) return;  // nothing else runs
    for (auto it = early_.begin(); it != early_.end();) {
        if (it->first > current) {
            ++it;
            continue;
        }
        const EventId id = it->second;
        it = early_.erase(it);
        auto when = whenById_.find(id);
        if (when == whenById_.end()) continue;
        auto node = queue_.extract(std::make_pair(when->second, id));
        node.key().first = current;
        when->second = current;
        queue_.insert(std::move(node));
    }
}

Scheduler::EventId Scheduler::repeatAt(std::uint64_t when) {
    if (!running_) return 0;
    repeat_ = Repeat{when, nextId_++};
    return repeat_->id;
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
