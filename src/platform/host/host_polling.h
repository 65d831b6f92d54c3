// When the host machine looks at its devices between the program's own calls: 50 times a
// second while a window has notification on (TD and RD follow the traffic) or the comm spy has
// an interception installed (other programs' traffic reaches it through the spy replay), and
// once a second otherwise, for devices that come back, paths that change and the spy rings'
// heartbeat. The slow look rides along with the program's own timers (within half a second of
// its time) and wakes the loop itself only when no timer came: an idle program wakes for its
// own timers alone.
#pragma once

#include <cstdint>

#include "platform/comm_api.h"
#include "platform/core/scheduler.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/spy_replay/spy_replay.h"

namespace lg {

// Whether the comm spy holds an interception of ReadComm or WriteComm.
bool SpyListens(CommApi& comm, CodeSpace& code);

class HostPolling {
  public:
    static constexpr std::uint64_t kBusyMs = 20;
    static constexpr std::uint64_t kIdleMs = 1000;
    static constexpr std::uint64_t kIdleSlackMs = 500;

    HostPolling(Scheduler& scheduler, HostCommDriver& driver, host::SpyReplay& spy, CommApi& comm,
                CodeSpace& code);
    ~HostPolling();
    HostPolling(const HostPolling&) = delete;
    HostPolling& operator=(const HostPolling&) = delete;

    void start();

  private:
    bool busy() const;
    bool spyListens() const;
    void poll();
    void scheduleIn(std::uint64_t ms, std::uint64_t slackMs = 0);

    Scheduler& scheduler_;
    HostCommDriver& driver_;
    host::SpyReplay& spy_;
    CommApi& comm_;
    CodeSpace& code_;
    Scheduler::EventId next_ = 0;
    std::uint64_t nextDue_ = 0;
};

}  // namespace lg
