// The library that lineglow-spy preloads into a program. It passes every open, read, write,
// readv, writev, dup and close (and the stdio calls that make or end descriptors) straight to
// the C library and, when the descriptor is a device that a running Lineglow watches, appends a
// copy of the bytes moved to that device's ring, which it gets from Lineglow over a socket in
// the runtime folder (spy_handshake.h).
//
// Rules it keeps, whatever happens:
// - the program's calls, results, errno and data are exactly what the C library gives;
// - it never waits, but for Lineglow's answer when it first asks for a ring (at most
//   kOfferWaitMs): no locks, a full ring drops the record and counts it, a stopped reader is
//   let go;
// - it touches no memory it was not handed whole (a sealed memory file of the ring's size);
// - it keeps no descriptor open (a ring is mapped and its descriptor closed at once, a wake is
//   a connection closed at once) and creates no file; a ring whose reader stopped is unmapped;
// - where a Lineglow is there but its ring cannot be had, the program runs unspied and the
//   library says so once on standard error.
// Everything here may run inside a signal handler of the program, so it uses only atomics,
// memcpy and system calls.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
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

#include "spyshim/spy_handshake.h"
#include "spyshim/spy_ring.h"

namespace {

using namespace lg::spyring;

// The program's own errno survives everything done here.
class KeepErrno {
  public:
    KeepErrno() : saved_(errno) {}
    ~KeepErrno() { errno = saved_; }

  private:
    int saved_;
};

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
using FcntlFn = int (*)(int, int, ...);
using CloseRangeFn = int (*)(unsigned, unsigned, int);
using ClosefromFn = void (*)(int);
using FopenFn = FILE* (*)(const char*, const char*);
using FdopenFn = FILE* (*)(int, const char*);
using FreopenFn = FILE* (*)(const char*, const char*, FILE*);
using FcloseFn = int (*)(FILE*);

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
std::atomic<FcntlFn> gFcntl, gFcntl64;
std::atomic<CloseRangeFn> gCloseRange;
std::atomic<ClosefromFn> gClosefrom;
std::atomic<FopenFn> gFopen, gFopen64;
std::atomic<FdopenFn> gFdopen;
std::atomic<FreopenFn> gFreopen, gFreopen64;
std::atomic<FcloseFn> gFclose, gPclose;

// ---- what each descriptor is ----

// Every way a descriptor ends or is replaced that passes through here clears its entry, so an
// entry describes the descriptor that has the number now. One that ended by a way that does not
// pass here (a raw system call) may leave a stale entry: a device's entry is checked against
// the descriptor (fstat) before each record, so no other file's bytes are ever recorded.

// 0: not looked at yet; kNotDevice: no character device; otherwise kDevice | device number << 2.
constexpr std::uint64_t kUnknown = 0;
constexpr std::uint64_t kNotDevice = 1;
constexpr std::uint64_t kDevice = 2;
constexpr int kTrackedDescriptors = 4096;
std::atomic<std::uint64_t> gDescriptors[kTrackedDescriptors];

std::uint64_t classify(int fd) {
    struct stat st;
    if (fstatat(fd, "", &st, AT_EMPTY_PATH) != 0) return kUnknown;
    if (!S_ISCHR(st.st_mode)) return kNotDevice;
    return kDevice | (static_cast<std::uint64_t>(st.st_rdev) << 2);
}

void forget(int fd) {
    if (fd >= 0 && fd < kTrackedDescriptors) gDescriptors[fd].store(kUnknown);
}

void forgetFrom(unsigned first, unsigned last) {
    for (unsigned fd = first; fd <= last && fd < kTrackedDescriptors; ++fd)
        forget(static_cast<int>(fd));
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

// ---- the rings this program writes to ----

struct RingSlot {
    std::atomic<std::uint64_t> device{0};  // 0: free
    std::atomic<void*> ring{nullptr};
    std::atomic<int> users{0};                  // appends in progress
    std::atomic<void*> retired{nullptr};        // a ring let go while in use, unmapped later
    std::atomic<std::uint64_t> nextLookMs{0};   // no ring to be had: not asked for before then
    std::atomic<std::uint64_t> nextProbeMs{0};  // a reader that stopped beating: asked then
    std::atomic<std::uint32_t> appends{0};      // since the ring came: its reader is looked at
                                                // every kLookEvery of them
};
constexpr std::uint32_t kLookEvery = 64;
constexpr int kRingSlots = 16;
constexpr std::uint64_t kLookIntervalMs = 1000;
RingSlot gSlots[kRingSlots];

char gRuntimeDir[512];
std::atomic<std::uint32_t> gPid{0};
std::atomic<bool> gSaidUnspied{false};

// The coarse clock is exact enough for looks a second apart and costs less on every call.
std::uint64_t nowMs() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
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

bool socketPath(std::uint64_t device, char* path, std::size_t room) {
    return gRuntimeDir[0] != 0 &&
           SocketPathFor(gRuntimeDir, major(device), minor(device), path, room);
}

// A line of text built without allocating.
class Line {
  public:
    Line& operator<<(const char* text) {
        for (; *text && used_ + 1 < sizeof text_; ++text) text_[used_++] = *text;
        return *this;
    }
    Line& operator<<(std::uint32_t value) {
        char digits[12];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (n > 0 && used_ + 1 < sizeof text_) text_[used_++] = digits[--n];
        return *this;
    }
    // The first line of a file (such as one in /proc).
    Line& file(const char* path) {
        int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, O_RDONLY | O_CLOEXEC));
        if (fd < 0) return *this;
        long n = syscall(SYS_read, fd, text_ + used_, sizeof text_ - 1 - used_);
        syscall(SYS_close, fd);
        for (long i = 0; i < n && text_[used_] != '\n'; ++i) ++used_;
        return *this;
    }
    Line& link(const char* path) {
        long n = syscall(SYS_readlinkat, AT_FDCWD, path, text_ + used_, sizeof text_ - 1 - used_);
        if (n > 0) used_ += static_cast<std::size_t>(n);
        return *this;
    }
    const char* text() {
        text_[used_] = 0;
        return text_;
    }
    void sayOn(int fd) {
        text_[used_++] = '\n';
        syscall(SYS_write, fd, text_, used_);
    }

  private:
    char text_[512];
    std::size_t used_ = 0;
};

// Once per process: this program's traffic on fd is not seen, and why. Not said on the device
// itself, whose line it would change.
void sayUnspied(int fd, std::uint64_t device, const FetchResult& refusal) {
    if (gSaidUnspied.exchange(true)) return;
    struct stat err;
    if (fstat(2, &err) == 0 && S_ISCHR(err.st_mode) && err.st_rdev == device) return;
    Line descriptor;
    descriptor << "/proc/self/fd/" << static_cast<std::uint32_t>(fd);
    Line line;
    line << "lineglow-spy: ";
    line.file("/proc/self/comm");
    line << " (process " << pid() << ") runs unspied on ";
    line.link(descriptor.text());
    line << ": " << refusal.problem;
    if (refusal.otherUser) line << " (uid " << refusal.otherUid << ")";
    line.sayOn(2);
}

// The ring of a device from the Lineglow that watches it; nullptr when there is none to be had.
void* fetchRing(int fd, std::uint64_t device) {
    char path[sizeof gRuntimeDir + 64];
    if (!socketPath(device, path, sizeof path)) return nullptr;
    FetchResult fetched = FetchRing(path, device, static_cast<std::uint32_t>(geteuid()));
    if (fetched.outcome == Fetched::Ring) return fetched.ring;
    if (fetched.outcome == Fetched::Refused) sayUnspied(fd, device, fetched);
    return nullptr;
}

void unmapRetired(RingSlot& slot) {
    if (slot.users.load() != 0) return;
    if (void* old = slot.retired.exchange(nullptr)) munmap(old, kRingSize);
}

// Lets go of a ring whose reader stopped: it is unmapped as soon as no append uses it.
void retire(RingSlot& slot, void* ring) {
    void* expected = ring;
    if (!slot.ring.compare_exchange_strong(expected, nullptr)) return;
    if (slot.users.load() == 0) {
        munmap(ring, kRingSize);
        return;
    }
    // An older ring let go before may still be in use as well; then it stays mapped.
    void* previous = slot.retired.exchange(ring);
    if (previous && slot.users.load() == 0) munmap(previous, kRingSize);
}

// Whether the reader of a ring is still there: one that has stopped says so at once; whether
// one still beats is looked at every kLookEvery records. One that stopped beating (its loop may
// be busy) is asked through its socket, at most once a second; meanwhile the records wait.
[[gnu::noinline]] bool readerBeats(RingSlot& slot, const RingHeader& header, std::uint64_t device);

inline bool readerThere(RingSlot& slot, const RingHeader& header, std::uint64_t device) {
    if (header.readerGone.load(std::memory_order_acquire) != 0) return false;
    const std::uint32_t appends = slot.appends.load(std::memory_order_relaxed);
    slot.appends.store(appends + 1, std::memory_order_relaxed);
    return appends % kLookEvery != 0 || readerBeats(slot, header, device);
}

bool readerBeats(RingSlot& slot, const RingHeader& header, std::uint64_t device) {
    if (slot.retired.load(std::memory_order_relaxed)) unmapRetired(slot);
    const std::uint64_t now = nowMs();
    if (ReaderAlive(header, now)) return true;
    if (now < slot.nextProbeMs.load(std::memory_order_relaxed)) return true;
    slot.nextProbeMs.store(now + kLookIntervalMs, std::memory_order_relaxed);
    char path[sizeof gRuntimeDir + 64];
    return socketPath(device, path, sizeof path) && WakeReader(path);
}

[[gnu::noinline]] void wake(std::uint64_t device) {
    char path[sizeof gRuntimeDir + 64];
    if (socketPath(device, path, sizeof path)) WakeReader(path);
}

struct Piece {
    const void* bytes;
    size_t length;
};

// A device's ring when none is mapped yet: asked for at most once a second. Every thread that
// finds no ring asks for one itself, so none of them has to drop its record while another one
// asks.
[[gnu::noinline]] bool ringNeeded(RingSlot& slot, int fd, std::uint64_t device, std::uint64_t now) {
    if (slot.retired.load(std::memory_order_relaxed)) unmapRetired(slot);
    void* fresh = fetchRing(fd, device);
    if (!fresh) {
        slot.nextLookMs.store(now + kLookIntervalMs, std::memory_order_relaxed);
        return false;
    }
    void* expected = nullptr;
    if (slot.ring.compare_exchange_strong(expected, fresh)) {
        slot.appends.store(0, std::memory_order_relaxed);
    } else {
        munmap(fresh, kRingSize);
    }
    return true;
}

[[gnu::noinline]] void letGo(RingSlot& slot, void* ring) {
    retire(slot, ring);
    slot.nextLookMs.store(nowMs() + kLookIntervalMs, std::memory_order_relaxed);
}

// Long transfers take several records; each piece of a scattered buffer its own.
[[gnu::noinline]] void appendPieces(void* ring, RecordKind kind, const Piece* pieces, int count,
                                    size_t total) {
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

// Hands the first `total` bytes (at least one) of the pieces to the device's ring, when it has a
// live one.
void record(int fd, RecordKind kind, const Piece* pieces, int count, size_t total) {
    // The callers have made sure that fd is one the table follows (mayBeDevice).
    std::uint64_t state = gDescriptors[fd].load(std::memory_order_relaxed);
    const bool looked = state == kUnknown;
    if (looked) {
        state = classify(fd);
        gDescriptors[fd].store(state, std::memory_order_relaxed);
    }
    if (!(state & kDevice)) return;
    const std::uint64_t device = state >> 2;
    RingSlot* slot = slotFor(device);
    if (!slot) return;
    if (!slot->ring.load(std::memory_order_acquire)) {
        const std::uint64_t now = nowMs();
        if (now < slot->nextLookMs.load(std::memory_order_relaxed)) return;
        if (!ringNeeded(*slot, fd, device, now)) return;
    }
    // A descriptor that was ended behind our back may now be something else: look again
    // before its bytes are handed on.
    if (!looked && classify(fd) != state) {
        forget(fd);
        return;
    }
    slot->users.fetch_add(1);
    void* ring = slot->ring.load();
    if (ring && !readerThere(*slot, *static_cast<RingHeader*>(ring), device)) {
        slot->users.fetch_sub(1);
        letGo(*slot, ring);
        return;
    }
    bool wakeReader = false;
    if (ring) {
        if (count == 1 && total <= kLargestPayload) {
            AppendRecord(ring, kind, pid(), pieces[0].bytes, static_cast<std::uint32_t>(total));
        } else {
            appendPieces(ring, kind, pieces, count, total);
        }
        wakeReader = TakeWake(*static_cast<RingHeader*>(ring));
    }
    slot->users.fetch_sub(1);
    if (wakeReader) wake(device);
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

// A stream just made or ended: its descriptor is looked at afresh at its next transfer.
FILE* streamMade(FILE* stream) {
    if (stream) {
        KeepErrno keep;
        forget(fileno(stream));
    }
    return stream;
}

int descriptorOf(FILE* stream) {
    KeepErrno keep;
    return stream ? fileno(stream) : -1;
}

__attribute__((constructor)) void start() {
    // Only a runtime folder that is the user's alone is used; lineglow-spy says why when not.
    const char* dir = getenv("XDG_RUNTIME_DIR");
    struct stat st;
    if (CheckRuntimeFolder(dir, st) == FolderFault::None && std::strlen(dir) < sizeof gRuntimeDir) {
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

LG_EXPORT int close_range(unsigned first, unsigned last, int flags) {
    CloseRangeFn fn = real(gCloseRange, "close_range");
    if (!fn) {
        errno = ENOSYS;
        return -1;
    }
    int result = fn(first, last, flags);
    if (result == 0) forgetFrom(first, last);
    return result;
}

LG_EXPORT void closefrom(int lowest) {
    if (ClosefromFn fn = real(gClosefrom, "closefrom")) fn(lowest);
    if (lowest >= 0) forgetFrom(static_cast<unsigned>(lowest), kTrackedDescriptors);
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

// fcntl passes its third argument on as the C library does: one word, whatever it holds.
LG_EXPORT int fcntl(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    void* argument = va_arg(args, void*);
    va_end(args);
    int result = real(gFcntl, "fcntl")(fd, command, argument);
    if (command == F_DUPFD || command == F_DUPFD_CLOEXEC) forget(result);
    return result;
}

LG_EXPORT int fcntl64(int fd, int command, ...) {
    va_list args;
    va_start(args, command);
    void* argument = va_arg(args, void*);
    va_end(args);
    FcntlFn fn = real(gFcntl64, "fcntl64");
    int result = (fn ? fn : real(gFcntl, "fcntl"))(fd, command, argument);
    if (command == F_DUPFD || command == F_DUPFD_CLOEXEC) forget(result);
    return result;
}

// The C library opens and closes the descriptors of streams by its own means, which do not
// pass through open and close above.
LG_EXPORT FILE* fopen(const char* path, const char* mode) {
    return streamMade(real(gFopen, "fopen")(path, mode));
}

LG_EXPORT FILE* fopen64(const char* path, const char* mode) {
    return streamMade(real(gFopen64, "fopen64")(path, mode));
}

LG_EXPORT FILE* fdopen(int fd, const char* mode) {
    return streamMade(real(gFdopen, "fdopen")(fd, mode));
}

LG_EXPORT FILE* freopen(const char* path, const char* mode, FILE* stream) {
    int before = descriptorOf(stream);
    FILE* result = real(gFreopen, "freopen")(path, mode, stream);
    forget(before);
    return streamMade(result);
}

LG_EXPORT FILE* freopen64(const char* path, const char* mode, FILE* stream) {
    int before = descriptorOf(stream);
    FILE* result = real(gFreopen64, "freopen64")(path, mode, stream);
    forget(before);
    return streamMade(result);
}

LG_EXPORT int fclose(FILE* stream) {
    int fd = descriptorOf(stream);
    int result = real(gFclose, "fclose")(stream);
    forget(fd);
    return result;
}

LG_EXPORT int pclose(FILE* stream) {
    int fd = descriptorOf(stream);
    int result = real(gPclose, "pclose")(stream);
    forget(fd);
    return result;
}
