// The host machine's loop as the network port sees it, for the tests: descriptors watched with
// poll(2) and a real-time scheduler, run until a condition holds or time runs out.
#pragma once

#include <poll.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/core/scheduler.h"
#include "platform/descriptor_watch.h"

namespace lg::test {

class TestLoop : public DescriptorWatch {
  public:
    void watch(int fd, unsigned events, Ready ready) override {
        if (events == 0) {
            watches_.erase(fd);
        } else {
            watches_[fd] = Watch{events, std::move(ready)};
        }
    }

    Scheduler& scheduler() { return scheduler_; }
    std::uint64_t now() const { return scheduler_.now(); }
    std::size_t watched() const { return watches_.size(); }
    bool watching(int fd) const { return watches_.count(fd) != 0; }
    // How often a watched descriptor was ready and its callback ran.
    std::size_t wakes() const { return wakes_; }

    bool runUntil(const std::function<bool()>& done, std::uint64_t timeoutMs = 5000) {
        const std::uint64_t until = now() + timeoutMs;
        while (!done()) {
            if (now() >= until) return false;
            step(until);
        }
        return true;
    }
    void runFor(std::uint64_t ms) {
        runUntil([] { return false; }, ms);
    }

  private:
    struct Watch {
        unsigned events;
        Ready ready;
    };

    void step(std::uint64_t until) {
        scheduler_.runDue();
        std::vector<pollfd> fds;
        for (const auto& [fd, w] : watches_) {
            short events = 0;
            if (w.events & kReadable) events |= POLLIN;
            if (w.events & kWritable) events |= POLLOUT;
            fds.push_back({fd, events, 0});
        }
        std::uint64_t wake = until;
        if (auto due = scheduler_.nextDue()) wake = std::min(wake, *due);
        // Short waits, so that conditions set by other threads are seen soon.
        const std::uint64_t n = now();
        const int timeout = static_cast<int>(std::min<std::uint64_t>(wake > n ? wake - n : 0, 20));
        if (::poll(fds.data(), fds.size(), timeout) <= 0) return;
        for (const pollfd& p : fds) {
            if (p.revents == 0) continue;
            auto found = watches_.find(p.fd);
            if (found == watches_.end()) continue;  // an earlier callback ended the watch
            Ready ready = found->second.ready;
            ++wakes_;
            ready();
        }
    }

    RealScheduler scheduler_;
    std::map<int, Watch> watches_;
    std::size_t wakes_ = 0;
};

}  // namespace lg::test
