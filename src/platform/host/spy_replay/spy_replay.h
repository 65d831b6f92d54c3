// Other programs' traffic on the watched serial ports, handed to the comm spy as ReadComm and
// WriteComm calls through the comm API, so that its interceptors (when the program has them
// installed) count and capture it exactly as they do for a program on the emulated PC:
// - the transfers of programs started through lineglow-spy, from the ring of each watched
//   device (one ring per device, made while the device is watched), as soon as they come when
//   the loop has a descriptor watch, and at each poll;
// - the bytes the kernel counted that nobody handed on (KernelCountFeed), as calls without
//   data: counted, never examined;
// - on a port on the network, the data its server sent while the program did not have the port
//   open: Lineglow carries that traffic itself, and hands it on as reads.
// The driver answers these calls from the replayed bytes and never touches the device, and its
// line watch hears of the spied traffic at once (TD and RD light within a frame). Call poll()
// from the platform's loop, after the driver's own poll.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/comm_api.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/spy_replay/kernel_count_feed.h"
#include "platform/host/spy_replay/spy_ring_reader.h"

namespace lg::host {

class SpyReplay {
  public:
    struct Options {
        std::string ringDirectory;  // empty: no rings (only the kernel's counts)
        // The name of a process, for the user ("picocom"); empty when unknown.
        std::function<std::string(std::uint32_t pid)> programName;
        // The rings' clock (empty: CLOCK_MONOTONIC, which the spied programs read too).
        std::function<std::uint64_t()> nowMs;
        // Why there are no rings (no usable runtime folder): said once, when a device is first
        // watched.
        std::string noRings;
        // Whether the comm spy has an interception installed (empty: always). Records that come
        // while it has none wait for the next poll, so that an interception installed meanwhile
        // (which makes the platform poll at once) still sees them, as the spy's own would.
        std::function<bool()> listening;
    };

    SpyReplay(HostCommDriver& driver, CommApi& api, Options options);
    ~SpyReplay();
    SpyReplay(const SpyReplay&) = delete;
    SpyReplay& operator=(const SpyReplay&) = delete;

    void poll();

  private:
    struct Watched {
        std::uint64_t deviceNumber = 0;
        std::vector<PortId> ports;  // the ports that name it
        std::vector<WatchedDevice*> devices;
    };

    std::map<std::uint64_t, Watched> watchedDevices();
    void keepRings(const std::map<std::uint64_t, Watched>& watched);
    void replayRing(SpyRingReader& ring, const Watched& watched);
    void ringArrived(std::uint64_t deviceNumber);
    void tellLamps(const Watched& watched, SpyRingReader::Came came);
    void replayUnseen(const Watched& watched, std::uint64_t nowMs);
    void replay(PortId port, std::uint16_t kind, const std::uint8_t* bytes, std::int32_t length);
    void greet(std::uint32_t pid, const std::string& path);
    void replayNetwork();

    // Data carried from each network port's server since the last poll.
    struct Carried {
        rfc2217::NetworkPort* port = nullptr;
        std::vector<std::uint8_t> bytes;
        std::uint64_t uncopied = 0;  // beyond what is kept: counted, not examined
    };
    static constexpr std::size_t kMostCarried = 64 * 1024;

    HostCommDriver& driver_;
    CommApi& api_;
    Options options_;
    std::map<std::uint64_t, std::unique_ptr<SpyRingReader>> rings_;  // by device number
    std::map<std::uint64_t, Watched> watched_;                       // as the last poll saw them
    std::map<std::uint64_t, std::uint64_t> lostReported_;
    std::map<const WatchedDevice*, KernelCountFeed> feeds_;
    std::set<std::uint32_t> greeted_;
    std::array<Carried, kComPortCount> carried_{};
    std::uint32_t mapGeneration_ = 0;  // of the ports' device map when carried_ was set
    std::uint32_t networkEnded_ = 0;   // the ports' count of ended connections then
};

// The command name of a process from /proc; empty when it cannot be read.
std::string ProcessName(std::uint32_t pid);

}  // namespace lg::host
