// The library that lineglow-spy preloads into a program. It passes every open, read, write,
// readv, writev, dup and close straight to the C library and, when the descriptor is a device
// that a running Lineglow watches (a ring for its device number exists, see spy_ring.h),
// appends a copy of the bytes moved to that device's ring.
//
// Rules it keeps, whatever happens:
// - the program's calls, results, errno and data are exactly what the C library gives;
// - it never waits: no locks, a full ring drops the record, a stopped reader is let go;
// - it keeps no descriptor open (a ring is mapped and its file closed at once) and creates no
//   file; a ring whose reader stopped beating is unmapped.
// Everything here may run inside a signal handler of the program, so it uses only atomics,
// memcpy and system calls.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "spyshim/spy_ring.h"

namespace {

using namespace lg::spyring;

// ---- the C library's own functions ----

using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);
using Open2Fn = int (*)(const char*, int);
using Openat2Fn = int (*)(int, const char*, int);
using ReadFn = ssize_t (*)(int, void*, size_t);
using ReadChkFn = ssize_t (*)(int, void*, size_t, size_t);
using WriteFn = ssize_t (*)(int, const void*, size_t);
using ReadvFn = ssize_t (*)(int, const struct iovec*, int);
using CloseFn = int (*)(int);
using DupFn = int (*)(int);
using Dup2Fn = int (*)(int, int);
using Dup3Fn = int (*)(int, int, int);

template <typename Fn>
Fn real(std::atomic<Fn>& slot, const char* name) {
    Fn fn = slot.load(std::memory_order_acquire);
    if (!fn) {
        fn = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
        slot.store(fn, std::memory_order_release);
    }
    return fn;
}

std::atomic<OpenFn> gOpen, gOpen64;
std::atomic<OpenatFn> gOpenat, gOpenat64;
std::atomic<Open2Fn> gOpen2, gOpen64_2;
std::atomic<Openat2Fn> gOpenat2, gOpenat64_2;
std::atomic<ReadFn> gRead;
std::atomic<ReadChkFn> gReadChk;
std::atomic<WriteFn> gWrite;
std::atomic<ReadvFn> gReadv, gWritev;
std::atomic<CloseFn> gClose;
std::atomic<DupFn> gDup;
std::atomic<Dup2Fn> gDup2;
std::atomic<Dup3Fn> gDup3;

// ---- what each descriptor is ----

// 0: not looked at yet; kNotDevice: no character device; otherwise kDevice | device number << 2.
constexpr std::uint64_t kUnknown = 0;
constexpr std::uint64_t kNotDevice = 1;
constexpr std::uint64_t kDevice = 2;
constexpr int kTrackedDescriptors = 4096;
std::atomic<std::uint64_t> gDescriptors[kTrackedDescriptors];

std::uint64_t classify(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return kUnknown;
    if (!S_ISCHR(st.st_mode)) return kNotDevice;
    return kDevice | (static_cast<std::uint64_t>(st.st_rdev) << 2);
}

void forget(int fd) {
    if (fd >= 0 && fd < kTrackedDescriptors) gDescriptors[fd].store(kUnknown);
}

void note(int fd) {
    if (fd >= 0 && fd < kTrackedDescriptors) gDescriptors[fd].store(classify(fd));
}

// Whether a transfer on fd may have to be handed on: not for descriptors known to be no device.
// The common case of files, pipes and sockets costs this one load.
bool mayBeDevice(int fd, ssize_t n) {
    return n > 0 && fd >= 0 && fd < kTrackedDescriptors &&
           gDescriptors[fd].load(std::memory_order_relaxed) != kNotDevice;
}

// The device number behind fd, or 0 when it is none (or too high a descriptor to follow).
std::uint64_t deviceOf(int fd) {
    if (fd < 0 || fd >= kTrackedDescriptors) return 0;
    std::uint64_t state = gDescriptors[fd].load(std::memory_order_relaxed);
    if (state == kUnknown) {
        state = classify(fd);
        gDescriptors[fd].store(state, std::memory_order_relaxed);
    }
    return (state & kDevice) ? state >> 2 : 0;
}

// ---- the rings this program writes to ----

struct RingSlot {
    std::atomic<std::uint64_t> device{0};  // 0: free
    std::atomic<void*> ring{nullptr};
    std::atomic<int> users{0};            // appends in progress
    std::atomic<void*> retired{nullptr};  // a ring let go while in use, unmapped later
    std::atomic<std::uint64_t> nextLookMs{0};
};
constexpr int kRingSlots = 16;
constexpr std::uint64_t kLookIntervalMs = 1000;
RingSlot gSlots[kRingSlots];

char gRuntimeDir[512];
std::atomic<std::uint32_t> gPid{0};

std::uint64_t nowMs() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1000 +
           static_cast<std::uint64_t>(t.tv_nsec) / 1000000;
}

std::uint32_t pid() {
    std::uint32_t p = gPid.load(std::memory_order_relaxed);
    if (p == 0) {
        p = static_cast<std::uint32_t>(syscall(SYS_getpid));
        gPid.store(p, std::memory_order_relaxed);
    }
    return p;
}

void childAfterFork() {
    gPid.store(0, std::memory_order_relaxed);
}

RingSlot* slotFor(std::uint64_t device) {
    for (RingSlot& slot : gSlots) {
        if (slot.device.load(std::memory_order_acquire) == device) return &slot;
    }
    for (RingSlot& slot : gSlots) {
        std::uint64_t expected = 0;
        if (slot.device.compare_exchange_strong(expected, device)) return &slot;
        if (expected == device) return &slot;
    }
    return nullptr;  // more devices than slots: those beyond are not followed
}

// Maps the ring of a device when a live one is there; nullptr otherwise.
void* mapRing(std::uint64_t device, std::uint64_t now) {
    if (gRuntimeDir[0] == 0) return nullptr;
    char path[sizeof gRuntimeDir + 64];
    if (!RingPathFor(gRuntimeDir, major(device), minor(device), path, sizeof path)) return nullptr;
    int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, path,
                                      O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK));
    if (fd < 0) return nullptr;
    struct stat st;
    bool usable = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
                  (st.st_mode & 077) == 0 && st.st_size >= static_cast<off_t>(kFileSize);
    void* ring =
        usable ? mmap(nullptr, kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    syscall(SYS_close, fd);
    if (ring == MAP_FAILED) return nullptr;
    auto* header = static_cast<RingHeader*>(ring);
    bool live = header->magic.load(std::memory_order_acquire) == kMagic &&
                header->version == kVersion && header->dataSize == kDataSize &&
                header->deviceNumber == device && ReaderAlive(*header, now);
    if (!live) {
        munmap(ring, kFileSize);
        return nullptr;
    }
    return ring;
}

void unmapRetired(RingSlot& slot) {
    if (slot.users.load() != 0) return;
    if (void* old = slot.retired.exchange(nullptr)) munmap(old, kFileSize);
}

// Lets go of a ring whose reader stopped: it is unmapped as soon as no append uses it.
void retire(RingSlot& slot, void* ring) {
    void* expected = ring;
    if (!slot.ring.compare_exchange_strong(expected, nullptr)) return;
    if (slot.users.load() == 0) {
        munmap(ring, kFileSize);
        return;
    }
    // An older ring let go before may still be in use as well; then it stays mapped.
    void* previous = slot.retired.exchange(ring);
    if (previous && slot.users.load() == 0) munmap(previous, kFileSize);
}

struct Piece {
    const void* bytes;
    size_t length;
};

// Hands the first `total` bytes of the pieces to the device's ring, when it has a live one.
void record(int fd, RecordKind kind, const Piece* pieces, int count, size_t total) {
    std::uint64_t device = deviceOf(fd);
    if (device == 0 || total == 0) return;
    RingSlot* slot = slotFor(device);
    if (!slot) return;
    std::uint64_t now = nowMs();
    if (slot->retired.load(std::memory_order_relaxed)) unmapRetired(*slot);
    if (!slot->ring.load(std::memory_order_acquire)) {
        if (now < slot->nextLookMs.load(std::memory_order_relaxed)) return;
        slot->nextLookMs.store(now + kLookIntervalMs, std::memory_order_relaxed);
        void* fresh = mapRing(device, now);
        if (!fresh) return;
        void* expected = nullptr;
        if (!slot->ring.compare_exchange_strong(expected, fresh)) munmap(fresh, kFileSize);
    }
    // A descriptor that was closed behind our back (by the C library itself) may now be
    // something else: look again before its bytes are handed on.
    if (classify(fd) != (kDevice | (device << 2))) {
        forget(fd);
        return;
    }
    slot->users.fetch_add(1);
    void* ring = slot->ring.load();
    if (ring && !ReaderAlive(*static_cast<RingHeader*>(ring), now)) {
        slot->users.fetch_sub(1);
        retire(*slot, ring);
        return;
    }
    if (ring) {
        // Long transfers take several records; each piece of a scattered buffer its own.
        for (int i = 0; i < count && total > 0; ++i) {
            const auto* bytes = static_cast<const unsigned char*>(pieces[i].bytes);
            size_t left = pieces[i].length < total ? pieces[i].length : total;
            total -= left;
            while (left > 0) {
                std::uint32_t take =
                    static_cast<std::uint32_t>(left < kLargestPayload ? left : kLargestPayload);
                AppendRecord(ring, kind, pid(), bytes, take);
                bytes += take;
                left -= take;
            }
        }
    }
    slot->users.fetch_sub(1);
}

void recordBuffer(int fd, RecordKind kind, const void* buffer, ssize_t n) {
    if (n <= 0) return;
    Piece piece{buffer, static_cast<size_t>(n)};
    record(fd, kind, &piece, 1, piece.length);
}

void recordVector(int fd, RecordKind kind, const struct iovec* iov, int count, ssize_t n) {
    if (n <= 0 || count <= 0) return;
    constexpr int kMaxPieces = 64;
    Piece pieces[kMaxPieces];
    int used = count < kMaxPieces ? count : kMaxPieces;
    for (int i = 0; i < used; ++i) pieces[i] = Piece{iov[i].iov_base, iov[i].iov_len};
    record(fd, kind, pieces, used, static_cast<size_t>(n));
}

// The program's own errno survives everything done here.
class KeepErrno {
  public:
    KeepErrno() : saved_(errno) {}
    ~KeepErrno() { errno = saved_; }

  private:
    int saved_;
};

mode_t modeOf(int flags, va_list args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

int opened(int fd) {
    if (fd >= 0) {
        KeepErrno keep;
        note(fd);
    }
    return fd;
}

__attribute__((constructor)) void start() {
    const char* dir = getenv("XDG_RUNTIME_DIR");
    if (dir && dir[0] == '/' && std::strlen(dir) < sizeof gRuntimeDir) {
        std::memcpy(gRuntimeDir, dir, std::strlen(dir) + 1);
    }
    pthread_atfork(nullptr, nullptr, childAfterFork);
}

}  // namespace

#define LG_EXPORT extern "C" __attribute__((visibility("default")))

LG_EXPORT int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    return opened(real(gOpen, "open")(path, flags, mode));
}

LG_EXPORT int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    return opened(real(gOpen64, "open64")(path, flags, mode));
}

LG_EXPORT int openat(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    return opened(real(gOpenat, "openat")(dir, path, flags, mode));
}

LG_EXPORT int openat64(int dir, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = modeOf(flags, args);
    va_end(args);
    return opened(real(gOpenat64, "openat64")(dir, path, flags, mode));
}

LG_EXPORT int __open_2(const char* path, int flags) {
    return opened(real(gOpen2, "__open_2")(path, flags));
}

LG_EXPORT int __open64_2(const char* path, int flags) {
    return opened(real(gOpen64_2, "__open64_2")(path, flags));
}

LG_EXPORT int __openat_2(int dir, const char* path, int flags) {
    return opened(real(gOpenat2, "__openat_2")(dir, path, flags));
}

LG_EXPORT int __openat64_2(int dir, const char* path, int flags) {
    return opened(real(gOpenat64_2, "__openat64_2")(dir, path, flags));
}

LG_EXPORT ssize_t read(int fd, void* buffer, size_t size) {
    ssize_t n = real(gRead, "read")(fd, buffer, size);
    if (mayBeDevice(fd, n)) {
        KeepErrno keep;
        recordBuffer(fd, kRead, buffer, n);
    }
    return n;
}

LG_EXPORT ssize_t __read_chk(int fd, void* buffer, size_t size, size_t room) {
    ssize_t n = real(gReadChk, "__read_chk")(fd, buffer, size, room);
    if (mayBeDevice(fd, n)) {
        KeepErrno keep;
        recordBuffer(fd, kRead, buffer, n);
    }
    return n;
}

LG_EXPORT ssize_t write(int fd, const void* buffer, size_t size) {
    ssize_t n = real(gWrite, "write")(fd, buffer, size);
    if (mayBeDevice(fd, n)) {
        KeepErrno keep;
        recordBuffer(fd, kWrite, buffer, n);
    }
    return n;
}

LG_EXPORT ssize_t readv(int fd, const struct iovec* iov, int count) {
    ssize_t n = real(gReadv, "readv")(fd, iov, count);
    if (mayBeDevice(fd, n)) {
        KeepErrno keep;
        recordVector(fd, kRead, iov, count, n);
    }
    return n;
}

LG_EXPORT ssize_t writev(int fd, const struct iovec* iov, int count) {
    ssize_t n = real(gWritev, "writev")(fd, iov, count);
    if (mayBeDevice(fd, n)) {
        KeepErrno keep;
        recordVector(fd, kWrite, iov, count, n);
    }
    return n;
}

LG_EXPORT int close(int fd) {
    int result = real(gClose, "close")(fd);
    forget(fd);
    return result;
}

LG_EXPORT int dup(int fd) {
    int copy = real(gDup, "dup")(fd);
    forget(copy);
    return copy;
}

LG_EXPORT int dup2(int fd, int target) {
    int copy = real(gDup2, "dup2")(fd, target);
    forget(copy);
    return copy;
}

LG_EXPORT int dup3(int fd, int target, int flags) {
    int copy = real(gDup3, "dup3")(fd, target, flags);
    forget(copy);
    return copy;
}
