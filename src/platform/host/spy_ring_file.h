// Lineglow's end of a spy ring (src/spyshim/spy_ring.h): the file is made, published and
// mapped here, beaten on every look, drained of the complete records, and removed when the
// object goes. One per watched device.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lg::host {

class SpyRingFile {
  public:
    struct Transfer {
        std::uint16_t kind;  // spyring::kRead or spyring::kWrite
        std::uint32_t pid;
        const std::uint8_t* bytes;
        std::uint16_t length;
    };
    using Sink = std::function<void(const Transfer&)>;

    // Makes the ring of the device number in directory. A ring left by a Lineglow that ended
    // is replaced; while another Lineglow still reads it, nothing is made and `error` says so
    // (as it does for any other failure).
    static std::unique_ptr<SpyRingFile> Create(const std::string& directory,
                                               std::uint64_t deviceNumber, std::string& error);
    ~SpyRingFile();
    SpyRingFile(const SpyRingFile&) = delete;
    SpyRingFile& operator=(const SpyRingFile&) = delete;

    // Beats, and hands every complete record to sink in the order they were appended. A record
    // that stays unfinished for a second (its writer died in the middle) gives up what was
    // reserved after it, counted as lost.
    void drain(std::uint64_t nowMs, const Sink& sink);

    const std::string& path() const { return path_; }
    std::uint64_t deviceNumber() const { return deviceNumber_; }
    // Bytes the writers could not hand on (full ring), and bytes given up here.
    std::uint64_t lostBytes() const;

  private:
    SpyRingFile(std::string path, void* map, std::uint64_t deviceNumber);

    std::string path_;
    void* map_;
    std::uint64_t deviceNumber_;
    std::uint64_t stuckAt_ = ~std::uint64_t{0};
    std::uint64_t stuckSinceMs_ = 0;
    std::uint64_t givenUp_ = 0;
};

// Removes what Lineglows that were killed left in directory: rings whose reader is gone and
// half-made rings of processes that no longer run. Rings of living Lineglows stay.
void RemoveLeftRings(const std::string& directory);

// CLOCK_MONOTONIC in milliseconds, the clock of the rings' heartbeats.
std::uint64_t SpyRingClockMs();

}  // namespace lg::host
