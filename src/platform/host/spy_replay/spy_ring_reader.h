// Lineglow's reader of one watched device's spy ring: the ring's memory (spy_ring_memory.h),
// the socket that hands it out (spy_ring_socket.h), and a thread of its own that answers the
// socket and takes the records out of the ring as they come, so that neither a spied program's
// first ask nor a fast writer ever waits for the loop (a dialog, a sound playing). The records
// taken wait here, in order, until the loop takes them.
//
// The thread sleeps until a writer wakes it (spyring::TakeWake): a quiet ring costs no wake-ups.
// Once woken it takes what came, tells the loop through an eventfd that the loop's descriptor
// watch wakes for, and looks again every few milliseconds for as long as records keep coming,
// so that a busy writer pays nothing more and the loop wakes at most that often.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/descriptor_watch.h"
#include "platform/host/spy_replay/spy_ring_memory.h"
#include "platform/host/spy_replay/spy_ring_socket.h"

namespace lg::host {

class SpyRingReader {
  public:
    using Transfer = SpyRingMemory::Transfer;
    using Sink = SpyRingMemory::Sink;
    using Arrived = std::function<void()>;
    // How often the thread looks while records keep coming.
    static constexpr int kBatchMs = 5;
    // What waits for the loop at most; what comes beyond while the loop is held up is lost
    // (and counted).
    static constexpr std::size_t kMostWaiting = 16u << 20;

    // The ring of the device number, offered on its socket in directory. With a loop, arrived
    // runs on the loop's thread whenever records came; without one, only take() hands them on.
    static std::unique_ptr<SpyRingReader> Create(const std::string& directory,
                                                 std::uint64_t deviceNumber, DescriptorWatch* loop,
                                                 Arrived arrived, std::string& error);
    ~SpyRingReader();
    SpyRingReader(const SpyRingReader&) = delete;
    SpyRingReader& operator=(const SpyRingReader&) = delete;

    // Whether reads and writes came since the loop last heard of them.
    struct Came {
        bool reads = false;
        bool writes = false;
    };
    // From the loop: hands every record that came to sink, in the order they were appended;
    // what of them the loop had not heard of.
    Came take(const Sink& sink);
    // From the loop: what came since it last heard, without taking it.
    Came cameSinceLastLook();

    const std::string& path() const { return socket_->path(); }
    std::uint64_t deviceNumber() const { return memory_->deviceNumber(); }
    // Bytes and records the writers could not hand on (full ring), and bytes lost here.
    std::uint64_t lostBytes() const;
    std::uint64_t lostRecords() const;

  private:
    SpyRingReader(std::unique_ptr<SpyRingMemory> memory, std::unique_ptr<SpyRingSocket> socket,
                  int stop, int arrivedFd, DescriptorWatch* loop, Arrived arrived);
    void run();
    std::size_t collectLocked(std::uint64_t nowMs);
    void tellLoop();

    std::unique_ptr<SpyRingMemory> memory_;
    std::unique_ptr<SpyRingSocket> socket_;
    int stop_;       // eventfd: the thread ends
    int arrivedFd_;  // eventfd: records came (-1 without a loop)
    DescriptorWatch* loop_;
    Arrived arrived_;
    mutable std::mutex mutex_;  // the ring's reading end and what waits
    std::vector<std::uint8_t> waiting_;
    std::uint64_t lostHere_ = 0;
    Came came_;
    std::thread thread_;
};

}  // namespace lg::host
