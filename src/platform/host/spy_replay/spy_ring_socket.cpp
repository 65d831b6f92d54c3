#include "platform/host/spy_replay/spy_ring_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "spyshim/runtime_folder.h"
#include "spyshim/spy_handshake.h"

namespace lg::host {

namespace {

using namespace spyring;

constexpr int kBacklog = 64;
constexpr std::string_view kRingPrefix = "lineglow-spy-";

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// The process of this user that listens at path; 0 when nobody does (or somebody else).
pid_t listenerAt(const std::string& path) {
    int fd = ConnectTo(path.c_str());
    if (fd == -EAGAIN) return -1;  // so busy that it cannot take us: somebody listens
    if (fd < 0) return 0;
    ucred peer{};
    pid_t pid = PeerOf(fd, peer) && peer.uid == geteuid() ? peer.pid : 0;
    CloseDescriptor(fd);
    return pid;
}

}  // namespace

void OfferRing(int connection, int ringFd, std::uint64_t deviceNumber) {
    RingOffer ring{kOfferMagic, kVersion, deviceNumber, kRingSize};
    iovec part{&ring, sizeof ring};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &ringFd, sizeof ringFd);
    // A wake has closed its end already: nothing to tell it.
    (void)sendmsg(connection, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
}

std::unique_ptr<SpyRingSocket> SpyRingSocket::Listen(const std::string& directory,
                                                     std::uint64_t deviceNumber,
                                                     std::string& error) {
    char path[sizeof(sockaddr_un::sun_path)];
    if (!SocketPathFor(directory.c_str(), major(deviceNumber), minor(deviceNumber), path,
                       sizeof path)) {
        error = "the folder " + directory + " has too long a name for the spy ring's socket";
        return nullptr;
    }
    // Only the user's own private folder: nobody else may put a socket or a file there.
    const RuntimeFolder folder = FindRuntimeFolder(directory.c_str());
    if (folder.path.empty()) {
        error = folder.problem;
        return nullptr;
    }
    struct stat st;
    if (lstat(path, &st) == 0) {
        if (pid_t other = S_ISSOCK(st.st_mode) ? listenerAt(path) : 0) {
            error = "another Lineglow" +
                    (other > 0 ? " (process " + std::to_string(other) + ")" : std::string()) +
                    " already takes the spied traffic through " + path;
            return nullptr;
        }
        unlink(path);
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address;
    AddressOf(path, address);
    bool made =
        fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // The folder is the user's alone; the socket is as well.
    if (made) made = chmod(path, 0600) == 0 && lstat(path, &st) == 0 && listen(fd, kBacklog) == 0;
    if (!made) {
        error = systemError(std::string("cannot make the spy ring's socket ") + path);
        if (fd >= 0) close(fd);
        return nullptr;
    }
    return std::unique_ptr<SpyRingSocket>(new SpyRingSocket(fd, path, deviceNumber, st.st_ino));
}

SpyRingSocket::SpyRingSocket(int fd, std::string path, std::uint64_t deviceNumber, ino_t node)
    : fd_(fd), path_(std::move(path)), deviceNumber_(deviceNumber), node_(node) {}

SpyRingSocket::~SpyRingSocket() {
    struct stat st;
    if (lstat(path_.c_str(), &st) == 0 && st.st_ino == node_) unlink(path_.c_str());
    close(fd_);
}

int SpyRingSocket::answer(int ringFd) {
    int connections = 0;
    for (;;) {
        int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            break;
        }
        ++connections;
        ucred peer{};
        if (PeerOf(connection, peer) && peer.uid == geteuid())
            OfferRing(connection, ringFd, deviceNumber_);
        close(connection);
    }
    return connections;
}

void RemoveLeftRings(const std::string& directory) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, kRingPrefix.size(), kRingPrefix) != 0) continue;
        struct stat st;
        if (lstat(entry.path().c_str(), &st) != 0 || st.st_uid != geteuid()) continue;
        // Older versions kept their rings as files here; those are no use to anyone now.
        bool left = S_ISREG(st.st_mode) || (S_ISSOCK(st.st_mode) && listenerAt(entry.path()) == 0);
        if (left) unlink(entry.path().c_str());
    }
}

}  // namespace lg::host
