// The bytes that the kernel counted on a device but that did not pass through us: the traffic
// of programs that were not started through lineglow-spy. The spy gets them as transfers
// without data, so that its byte counts and rates take in every program on the port.
//
// The kernel's counts are taken half a second late: a spied program's transfer reaches us
// around the time the kernel counts it (writes before the bytes leave the UART, reads after
// they arrived), and counting both would count it twice.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/host/tty/tty_io.h"

namespace lg::host {

class KernelCountFeed {
  public:
    static constexpr std::uint64_t kLagMs = 500;

    // kernel: the device's TIOCGICOUNT totals (nothing when its driver keeps none); seen: the
    // bytes that passed through us so far; generation: the watch's (counts of another opening
    // of the device do not continue). The result: bytes to hand on as unseen traffic now.
    TrafficCount step(std::uint64_t nowMs, std::uint32_t generation,
                      std::optional<TrafficCount> kernel, TrafficCount seen);

  private:
    struct Sample {
        std::uint64_t ms;
        std::uint64_t rx;
        std::uint64_t tx;
    };
    void restart(std::uint64_t nowMs, std::uint32_t generation, TrafficCount kernel,
                 TrafficCount seen);

    bool started_ = false;
    std::uint32_t generation_ = 0;
    TrafficCount lastKernel_;
    TrafficCount lastSeen_;
    std::uint64_t seenRx_ = 0;  // totals since the start
    std::uint64_t seenTx_ = 0;
    std::uint64_t kernelRx_ = 0;
    std::uint64_t kernelTx_ = 0;
    std::uint64_t handedRx_ = 0;
    std::uint64_t handedTx_ = 0;
    std::deque<Sample> history_;
};

}  // namespace lg::host
