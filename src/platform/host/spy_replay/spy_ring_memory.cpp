#include "platform/host/spy_replay/spy_ring_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "spyshim/spy_handshake.h"

namespace lg::host {

namespace {

using namespace spyring;

constexpr std::uint64_t kStuckRecordMs = 1000;

}  // namespace

std::uint64_t SpyRingClockMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

std::unique_ptr<SpyRingMemory> SpyRingMemory::Create(std::uint64_t deviceNumber,
                                                     std::string& error) {
    int fd = memfd_create("lineglow-spy-ring", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) {
        error = std::string("no memory file for the spy ring: ") + std::strerror(errno);
        return nullptr;
    }
    // Every page is there before anyone maps it, so no write into the ring can fail.
    int reserved = ftruncate(fd, static_cast<off_t>(kRingSize)) == 0
                       ? posix_fallocate(fd, 0, static_cast<off_t>(kRingSize))
                       : errno;
    if (reserved == 0 && fcntl(fd, F_ADD_SEALS, kRingSeals) != 0) reserved = errno;
    void* map = reserved == 0 ? mmap(nullptr, kRingSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                              : MAP_FAILED;
    if (map == MAP_FAILED) {
        error = std::string("no memory for the spy ring: ") +
                std::strerror(reserved != 0 ? reserved : errno);
        close(fd);
        return nullptr;
    }
    auto* header = new (map) RingHeader{};
    header->version = kVersion;
    header->dataSize = kDataSize;
    header->deviceNumber = deviceNumber;
    header->heartbeatMs.store(SpyRingClockMs());
    header->magic.store(kMagic, std::memory_order_release);
    return std::unique_ptr<SpyRingMemory>(new SpyRingMemory(fd, map, deviceNumber));
}

SpyRingMemory::SpyRingMemory(int fd, void* map, std::uint64_t deviceNumber)
    : fd_(fd), map_(map), deviceNumber_(deviceNumber) {}

SpyRingMemory::~SpyRingMemory() {
    header().readerGone.store(1, std::memory_order_release);
    header().heartbeatMs.store(0, std::memory_order_release);
    munmap(map_, kRingSize);
    close(fd_);
}

void SpyRingMemory::beat(std::uint64_t nowMs) {
    header().heartbeatMs.store(nowMs, std::memory_order_release);
}

std::uint64_t SpyRingMemory::lostBytes() const {
    const auto* ring = static_cast<const RingHeader*>(map_);
    return ring->droppedBytes.load(std::memory_order_relaxed) + givenUp_;
}

std::uint64_t SpyRingMemory::lostRecords() const {
    const auto* ring = static_cast<const RingHeader*>(map_);
    return ring->droppedRecords.load(std::memory_order_relaxed);
}

std::size_t SpyRingMemory::collect(std::uint64_t nowMs, const Sink& sink) {
    RingHeader& ring = header();
    std::size_t taken = 0;
    std::uint64_t tail = ring.tail.load(std::memory_order_relaxed);
    const std::uint64_t head = ring.head.load(std::memory_order_acquire);
    while (tail < head) {
        RecordHeader* record = RecordAt(map_, tail);
        if (record->stamp.load(std::memory_order_acquire) != tail + 1) {
            if (stuckAt_ != tail) {
                stuckAt_ = tail;
                stuckSinceMs_ = nowMs;
            } else if (nowMs - stuckSinceMs_ > kStuckRecordMs) {
                givenUp_ += head - tail;
                tail = head;
            }
            break;
        }
        const std::uint64_t offset = tail % kDataSize;
        if (record->kind == kPadding) {
            tail += kDataSize - offset;
            continue;
        }
        const std::uint32_t size = RecordSize(record->length);
        bool sound = (record->kind == kRead || record->kind == kWrite) &&
                     record->length <= kLargestPayload && offset + size <= kDataSize;
        if (!sound) {  // a writer that does not follow the format: nothing after it is trusted
            givenUp_ += head - tail;
            tail = head;
            break;
        }
        sink(Transfer{record->kind, record->pid, PayloadOf(record), record->length});
        ++taken;
        tail += size;
    }
    ring.tail.store(tail, std::memory_order_release);
    return taken;
}

}  // namespace lg::host
