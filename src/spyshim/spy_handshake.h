// How a spied program gets the ring of a device from the Lineglow that watches it, and how it
// wakes that Lineglow: through a Unix socket in the user's runtime folder, named for the
// device number, "lineglow-spy-MAJ.MIN" (as Wayland clients get their shared-memory pools).
//
// Lineglow listens there while it watches the device. To every connection of its own user it
// sends one RingOffer with the ring's memory file attached (SCM_RIGHTS) and closes it. The
// library connects, makes sure that the listener runs as its own user (SO_PEERCRED), waits a
// short while for the offer, and maps the memory only after checking that it is whole: a
// regular memory file of exactly kRingSize bytes, sealed against shrinking and growing.
// Nothing can then take the memory away under either side. A connection that the library
// closes at once, without reading, is a wake: Lineglow takes the new records.
//
// Shared by the preloaded library and the host machine: the language, the C library and system
// calls only; nothing that allocates. Descriptors are closed through the system call, so that
// the library's own close() does not see them.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "spyshim/spy_ring.h"

namespace lg::spyring {

constexpr std::uint32_t kOfferMagic = 0x4F52474C;  // "LGRO"
constexpr int kOfferWaitMs = 250;                  // for Lineglow's answer, at most
constexpr unsigned kRingSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

struct RingOffer {
    std::uint32_t magic;
    std::uint32_t version;
    std::uint64_t deviceNumber;
    std::uint64_t size;
};

// The socket's path for a device number: "lineglow-spy-MAJ.MIN" in `directory`. Writes at most
// `room` bytes with the terminating NUL; false when the name does not fit (nor in a socket
// address).
inline bool SocketPathFor(const char* directory, std::uint32_t major, std::uint32_t minor,
                          char* out, std::size_t room) {
    if (room > sizeof(sockaddr_un::sun_path)) room = sizeof(sockaddr_un::sun_path);
    std::size_t used = 0;
    auto put = [&](const char* text) {
        std::size_t n = std::strlen(text);
        if (used + n >= room) return false;
        std::memcpy(out + used, text, n);
        used += n;
        out[used] = 0;
        return true;
    };
    auto putNumber = [&](std::uint32_t value) {
        char digits[12];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        char text[12];
        for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
        text[n] = 0;
        return put(text);
    };
    if (room == 0) return false;
    out[0] = 0;
    return put(directory) && put("/lineglow-spy-") && putNumber(major) && put(".") &&
           putNumber(minor);
}

// The runtime folder is fit for the sockets only when it is the user's own and nobody else may
// enter it (mode 0700), as the XDG base directory rules have it.
enum class FolderFault { None, Unset, NoFolder, NotPrivate };

// Whether `value` (the variable's value; nullptr when unset) names a folder fit for the
// sockets. `st` holds what was found.
inline FolderFault CheckRuntimeFolder(const char* value, struct stat& st) {
    if (!value || value[0] != '/') return FolderFault::Unset;
    if (stat(value, &st) != 0 || !S_ISDIR(st.st_mode)) return FolderFault::NoFolder;
    if (st.st_uid != geteuid() || (st.st_mode & 07077) != 0) return FolderFault::NotPrivate;
    return FolderFault::None;
}

inline void CloseDescriptor(int fd) {
    syscall(SYS_close, fd);
}

inline bool AddressOf(const char* path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::size_t length = std::strlen(path);
    if (length >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path, length + 1);
    return true;
}

// A connected socket to the listener at path, or -errno (ENOENT, ECONNREFUSED: nobody
// listens; EAGAIN: its queue is full). Never waits.
inline int ConnectTo(const char* path) {
    sockaddr_un address;
    if (!AddressOf(path, address)) return -ENAMETOOLONG;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -errno;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        int error = errno;
        CloseDescriptor(fd);
        return -error;
    }
    return fd;
}

// The user and process at the other end of a connected socket.
inline bool PeerOf(int fd, ucred& peer) {
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer;
}

enum class Fetched {
    Ring,      // `ring` is mapped, kRingSize bytes
    NoReader,  // nobody listens: no Lineglow watches the device
    Refused,   // somebody listens, but no sound ring came: `problem` says why
};

struct FetchResult {
    Fetched outcome = Fetched::NoReader;
    void* ring = nullptr;
    const char* problem = "";
    bool otherUser = false;  // the listener runs as otherUid
    std::uint32_t otherUid = 0;
};

inline std::uint64_t MonotonicMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

namespace detail {

inline FetchResult Refusal(const char* problem) {
    FetchResult result;
    result.outcome = Fetched::Refused;
    result.problem = problem;
    return result;
}

// Waits for the offer at most waitMs; the memory file it carries, or -1 with `problem` set.
inline int ReceiveOffer(int socketFd, std::uint64_t device, int waitMs, const char*& problem) {
    const std::uint64_t until = MonotonicMs() + static_cast<std::uint64_t>(waitMs);
    for (;;) {
        pollfd ready{socketFd, POLLIN, 0};
        const std::uint64_t now = MonotonicMs();
        const int left = now < until ? static_cast<int>(until - now) : 0;
        int n = poll(&ready, 1, left);
        if (n > 0) break;
        if (n < 0 && errno == EINTR) continue;
        problem = "Lineglow did not hand over the ring in time";
        return -1;
    }
    RingOffer offer{};
    iovec part{&offer, sizeof offer};
    alignas(cmsghdr) char control[CMSG_SPACE(4 * sizeof(int))];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got = recvmsg(socketFd, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    // Every descriptor that came is taken, so that none stays open by mistake.
    int ring = -1;
    int count = 0;
    for (cmsghdr* c = got >= 0 ? CMSG_FIRSTHDR(&message) : nullptr; c;
         c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
        const std::size_t fds = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < fds; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            if (count++ == 0) {
                ring = fd;
            } else {
                CloseDescriptor(fd);
            }
        }
    }
    const bool sound = got == static_cast<ssize_t>(sizeof offer) && count == 1 &&
                       (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0;
    if (!sound || offer.magic != kOfferMagic) {
        problem = "what Lineglow sent was no ring";
    } else if (offer.version != kVersion) {
        problem = "Lineglow is of another version than lineglow-spy";
    } else if (offer.deviceNumber != device || offer.size != kRingSize) {
        problem = "Lineglow offered a ring of another device or size";
    } else {
        return ring;
    }
    if (ring >= 0) CloseDescriptor(ring);
    return -1;
}

// Whether the memory file can be mapped whole and stays whole: a memory file of the ring's
// size that nobody can shrink or grow.
inline bool WholeAndSealed(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != static_cast<off_t>(kRingSize)) {
        return false;
    }
    long seals = syscall(SYS_fcntl, fd, F_GET_SEALS);
    return seals >= 0 && (static_cast<unsigned>(seals) & kRingSeals) == kRingSeals;
}

}  // namespace detail

// Gets the ring of `device` from the Lineglow listening at path. Waits at most waitMs for its
// answer, and only once somebody of this user listens.
inline FetchResult FetchRing(const char* path, std::uint64_t device, std::uint32_t ownUid,
                             int waitMs = kOfferWaitMs) {
    // No socket there: no Lineglow, and nothing to say even where no socket could be made.
    struct stat st;
    if (lstat(path, &st) != 0 || !S_ISSOCK(st.st_mode)) return FetchResult{};
    int socketFd = ConnectTo(path);
    if (socketFd == -ENOENT || socketFd == -ECONNREFUSED || socketFd == -EAGAIN ||
        socketFd == -ENOTDIR) {
        return FetchResult{};
    }
    if (socketFd < 0) return detail::Refusal("no socket could be made to reach Lineglow");
    ucred peer{};
    if (!PeerOf(socketFd, peer)) {
        CloseDescriptor(socketFd);
        return detail::Refusal("the socket's owner cannot be told");
    }
    if (peer.uid != ownUid) {
        CloseDescriptor(socketFd);
        FetchResult result = detail::Refusal("the program that listens there runs as another user");
        result.otherUser = true;
        result.otherUid = peer.uid;
        return result;
    }
    const char* problem = "";
    int ring = detail::ReceiveOffer(socketFd, device, waitMs, problem);
    CloseDescriptor(socketFd);
    if (ring < 0) return detail::Refusal(problem);
    if (!detail::WholeAndSealed(ring)) {
        CloseDescriptor(ring);
        return detail::Refusal("the ring Lineglow handed over is not sealed whole");
    }
    void* map = mmap(nullptr, kRingSize, PROT_READ | PROT_WRITE, MAP_SHARED, ring, 0);
    CloseDescriptor(ring);
    if (map == MAP_FAILED) return detail::Refusal("there is no room to map the ring");
    const auto* header = static_cast<const RingHeader*>(map);
    if (header->magic.load(std::memory_order_acquire) != kMagic || header->version != kVersion ||
        header->dataSize != kDataSize || header->deviceNumber != device) {
        munmap(map, kRingSize);
        return detail::Refusal("the ring Lineglow handed over is not set up");
    }
    FetchResult result;
    result.outcome = Fetched::Ring;
    result.ring = map;
    return result;
}

// Wakes the reader listening at path (a connection closed at once). False when nobody listens
// there any more.
inline bool WakeReader(const char* path) {
    int fd = ConnectTo(path);
    if (fd >= 0) {
        CloseDescriptor(fd);
        return true;
    }
    return fd == -EAGAIN;  // its queue is full of connections: it is awake
}

}  // namespace lg::spyring
