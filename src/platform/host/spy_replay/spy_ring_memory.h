// Lineglow's end of a spy ring (src/spyshim/spy_ring.h): the memory itself, an anonymous memory
// file whose pages are reserved when it is made and that is sealed against shrinking and
// growing, so that no program that holds it (nor anyone else) can take a mapped page away from
// another. It is mapped here for as long as the object lives; its descriptor is what the ring's
// socket hands to the spied programs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "spyshim/spy_ring.h"

namespace lg::host {

class SpyRingMemory {
  public:
    struct Transfer {
        std::uint16_t kind;  // spyring::kRead or spyring::kWrite
        std::uint32_t pid;
        const std::uint8_t* bytes;
        std::uint16_t length;
    };
    using Sink = std::function<void(const Transfer&)>;

    // Nothing, and `error` says why, when the memory cannot be had.
    static std::unique_ptr<SpyRingMemory> Create(std::uint64_t deviceNumber, std::string& error);
    // Writers that still hold the ring see its reader gone at once.
    ~SpyRingMemory();
    SpyRingMemory(const SpyRingMemory&) = delete;
    SpyRingMemory& operator=(const SpyRingMemory&) = delete;

    int fd() const { return fd_; }
    std::uint64_t deviceNumber() const { return deviceNumber_; }
    spyring::RingHeader& header() { return *static_cast<spyring::RingHeader*>(map_); }

    void beat(std::uint64_t nowMs);
    // Hands every complete record to sink in the order they were appended; how many there
    // were. A record that stays unfinished for a second (its writer died in the middle) gives
    // up what was reserved after it, counted as lost. One caller at a time.
    std::size_t collect(std::uint64_t nowMs, const Sink& sink);
    // Sleeps until the next writer wakes it; false when a complete record already waits.
    bool goToSleep() { return spyring::GoToSleep(header(), map_); }

    // Bytes and records the writers could not hand on (full ring), and bytes given up here.
    std::uint64_t lostBytes() const;
    std::uint64_t lostRecords() const;

  private:
    SpyRingMemory(int fd, void* map, std::uint64_t deviceNumber);

    int fd_;
    void* map_;
    std::uint64_t deviceNumber_;
    std::uint64_t stuckAt_ = ~std::uint64_t{0};
    std::uint64_t stuckSinceMs_ = 0;
    std::uint64_t givenUp_ = 0;
};

// CLOCK_MONOTONIC in milliseconds, the clock of the rings' heartbeats.
std::uint64_t SpyRingClockMs();

}  // namespace lg::host
