// The shared-memory ring through which programs started by lineglow-spy hand their traffic on a
// watched device to the Lineglow that watches it.
//
// Lineglow makes one ring per watched device: an anonymous memory file (memfd) of kRingSize
// bytes, its pages reserved at once and sealed so that nobody can shrink or grow it. It hands
// the ring to the preloaded library of a spied program over a Unix socket in the user's runtime
// folder (spy_handshake.h); no ring is ever a file that anyone could truncate. The library finds
// the socket by the device number of the descriptor it reads or writes, and appends one record
// per transfer. Any number of writers (threads, processes) append without locks: a writer
// reserves room by moving `head` forward, copies its record and then stamps it complete. The
// one reader (Lineglow) takes the complete records in order and moves `tail`. A full ring makes
// the writer drop the record (counted in the ring), never wait.
//
// A reader that has taken everything may go to sleep: it sets `readerAsleep`, and the writer
// that next finds it set clears it and wakes the reader through the socket. A writer that finds
// it clear pays nothing more.
//
// Records start at 16-byte boundaries and never run past the end of the data area: a writer
// that would cross it first fills the rest with a padding record.
//
// This header is shared by the preloaded library and the host machine, so it uses only the
// language and the C library: no allocation, no exceptions, nothing that could block.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lg::spyring {

constexpr std::uint32_t kMagic = 0x5053474C;  // "LGSP"
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kDataSize = 1u << 18;  // bytes of records
constexpr std::uint32_t kRecordAlign = 16;
constexpr std::uint32_t kLargestPayload = 4096;  // longer transfers take several records
constexpr std::size_t kDataOffset = 256;
constexpr std::size_t kRingSize = kDataOffset + kDataSize;
// A reader that has not beaten for this long is asked through its socket whether it is there.
constexpr std::uint64_t kReaderTimeoutMs = 3000;

enum RecordKind : std::uint16_t {
    kPadding = 0,  // fills the data area up to its end
    kRead = 1,     // bytes a program read from the device
    kWrite = 2,    // bytes a program wrote to it (as many as the kernel took)
};

struct RecordHeader {
    std::atomic<std::uint64_t> stamp;  // the record's position + 1 once it is complete
    std::uint32_t pid;                 // the program that moved the bytes
    std::uint16_t kind;
    std::uint16_t length;  // payload bytes that follow the header
};
static_assert(sizeof(RecordHeader) == kRecordAlign);

struct RingHeader {
    std::atomic<std::uint32_t> magic;  // written last, once the rest is set
    std::uint32_t version;
    std::uint32_t dataSize;
    std::atomic<std::uint32_t> readerGone;        // 1 once the reader has stopped for good
    std::uint64_t deviceNumber;                   // st_rdev of the device the ring is for
    std::atomic<std::uint64_t> heartbeatMs;       // CLOCK_MONOTONIC ms of the reader's last look
    std::atomic<std::uint32_t> readerAsleep;      // 1: the next writer wakes the reader
    alignas(64) std::atomic<std::uint64_t> head;  // bytes reserved by writers, ever
    alignas(64) std::atomic<std::uint64_t> tail;  // bytes the reader has taken, ever
    std::atomic<std::uint64_t> droppedRecords;
    std::atomic<std::uint64_t> droppedBytes;
};
static_assert(sizeof(RingHeader) <= kDataOffset);
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
static_assert(kDataSize % kRecordAlign == 0 && (kDataSize & (kDataSize - 1)) == 0);

constexpr std::uint32_t RecordSize(std::uint32_t payload) {
    return (static_cast<std::uint32_t>(sizeof(RecordHeader)) + payload + kRecordAlign - 1) &
           ~(kRecordAlign - 1);
}

inline RecordHeader* RecordAt(void* ring, std::uint64_t position) {
    auto* data = static_cast<unsigned char*>(ring) + kDataOffset;
    return reinterpret_cast<RecordHeader*>(data + (position % kDataSize));
}

inline unsigned char* PayloadOf(RecordHeader* record) {
    return reinterpret_cast<unsigned char*>(record) + sizeof(RecordHeader);
}

// A ring is live while its reader beats.
inline bool ReaderAlive(const RingHeader& header, std::uint64_t nowMs) {
    std::uint64_t beat = header.heartbeatMs.load(std::memory_order_acquire);
    return nowMs < beat + kReaderTimeoutMs;
}

// Most transfers on a serial line are a few bytes: copied in place, without a call.
inline void CopyPayload(unsigned char* to, const void* from, std::uint32_t length) {
    const auto* bytes = static_cast<const unsigned char*>(from);
    if (length >= 8 && length <= 16) {
        std::uint64_t first, last;
        std::memcpy(&first, bytes, 8);
        std::memcpy(&last, bytes + length - 8, 8);
        std::memcpy(to, &first, 8);
        std::memcpy(to + length - 8, &last, 8);
    } else if (length < 8) {
        for (std::uint32_t i = 0; i < length; ++i) to[i] = bytes[i];
    } else {
        std::memcpy(to, bytes, length);
    }
}

// Appends one record of at most kLargestPayload bytes. False (and the record counted as
// dropped) when the ring has no room; never waits.
[[gnu::always_inline]] inline bool AppendRecord(void* ring, RecordKind kind, std::uint32_t pid,
                                                const void* payload, std::uint32_t length) {
    auto* header = static_cast<RingHeader*>(ring);
    if (length > kLargestPayload) length = kLargestPayload;
    const std::uint32_t need = RecordSize(length);
    constexpr int kTries = 16;  // other writers moving head at the same time
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::uint64_t head = header->head.load(std::memory_order_relaxed);
        std::uint64_t tail = header->tail.load(std::memory_order_acquire);
        std::uint64_t offset = head % kDataSize;
        std::uint64_t padding = offset + need > kDataSize ? kDataSize - offset : 0;
        if (head + padding + need - tail > kDataSize) break;
        if (!header->head.compare_exchange_weak(head, head + padding + need,
                                                std::memory_order_acq_rel,
                                                std::memory_order_relaxed)) {
            continue;
        }
        if (padding != 0) {
            RecordHeader* pad = RecordAt(ring, head);
            pad->pid = 0;
            pad->kind = kPadding;
            pad->length = 0;
            pad->stamp.store(head + 1, std::memory_order_release);
        }
        const std::uint64_t position = head + padding;
        RecordHeader* record = RecordAt(ring, position);
        record->pid = pid;
        record->kind = kind;
        record->length = static_cast<std::uint16_t>(length);
        CopyPayload(PayloadOf(record), payload, length);
        // Ordered before the look at readerAsleep (TakeWake): a reader that went to sleep
        // after its last look sees this record, or this writer sees it asleep.
        record->stamp.store(position + 1, std::memory_order_seq_cst);
        return true;
    }
    header->droppedRecords.fetch_add(1, std::memory_order_relaxed);
    header->droppedBytes.fetch_add(length, std::memory_order_relaxed);
    return false;
}

// After appending: whether this writer is the one to wake the reader. A reader that is awake
// costs one load.
inline bool TakeWake(RingHeader& header) {
    return header.readerAsleep.load(std::memory_order_seq_cst) != 0 &&
           header.readerAsleep.exchange(0, std::memory_order_seq_cst) != 0;
}

// The reader, about to sleep: from now on the next writer wakes it. False when a complete
// record already waits at `tail` (then it is not asleep and should take it).
inline bool GoToSleep(RingHeader& header, void* ring) {
    header.readerAsleep.store(1, std::memory_order_seq_cst);
    const std::uint64_t tail = header.tail.load(std::memory_order_relaxed);
    if (tail == header.head.load(std::memory_order_seq_cst)) return true;
    if (RecordAt(ring, tail)->stamp.load(std::memory_order_seq_cst) != tail + 1) return true;
    header.readerAsleep.store(0, std::memory_order_relaxed);
    return false;
}

}  // namespace lg::spyring
