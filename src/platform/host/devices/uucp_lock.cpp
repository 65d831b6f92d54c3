#include "platform/host/devices/uucp_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lg::host {

namespace {
// The pid in a lock file: optional blanks, decimal digits, optional blanks and newline.
pid_t parsePid(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    long long pid = 0;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        pid = pid * 10 + (text[i] - '0');
        if (pid > INT_MAX) return -1;
        ++i;
        ++digits;
    }
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (digits == 0 || i != text.size() || pid <= 0) return -1;
    return static_cast<pid_t>(pid);
}

bool processAlive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}
}  // namespace

std::string UucpLock::FileName(const std::string& devicePath) {
    std::string path = devicePath;
    if (char* real = ::realpath(devicePath.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    const std::string dev = "/dev/";
    std::string name =
        path.rfind(dev, 0) == 0 ? path.substr(dev.size()) : path.substr(path.find_last_of('/') + 1);
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return "LCK.." + name;
}

std::string UucpLock::pathFor(const std::string& devicePath) const {
    return directory_ + "/" + FileName(devicePath);
}

UucpLock::Owner UucpLock::owner(const std::string& lockPath) const {
    // Non-blocking, so that a FIFO at the lock's name cannot stall us; what is no regular
    // file holds the port as far as we can tell.
    int fd = ::open(lockPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return {Holder::Other, 0, Reading::Unreadable, std::strerror(errno)};
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {Holder::Other, 0, Reading::Unreadable, "it is not a regular file"};
    }
    std::string text;
    char buffer[64];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 256) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    const int readError = n < 0 ? errno : 0;
    ::close(fd);
    if (readError != 0) return {Holder::Other, 0, Reading::Unreadable, std::strerror(readError)};
    pid_t pid = parsePid(text);
    if (pid < 0) return {Holder::Other, 0, Reading::NoPid, {}};
    if (pid == ::getpid()) return {Holder::Us, pid, Reading::Pid, {}};
    return {processAlive(pid) ? Holder::Other : Holder::Stale, pid, Reading::Pid, {}};
}

UucpLock::Owner UucpLock::ownerOf(const std::string& devicePath) const {
    return owner(pathFor(devicePath));
}

bool UucpLock::heldByOther(const std::string& devicePath) const {
    return holder(pathFor(devicePath)) == Holder::Other;
}

UucpLock::Acquire UucpLock::acquire(const std::string& devicePath) {
    const std::string lockPath = pathFor(devicePath);
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(lockPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char text[16];
            int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
            bool written = ::write(fd, text, static_cast<std::size_t>(length)) == length;
            ::close(fd);
            if (written) return Acquire::Taken;
            ::unlink(lockPath.c_str());
            return Acquire::NotWritable;
        }
        if (errno != EEXIST) return Acquire::NotWritable;
        switch (holder(lockPath)) {
            case Holder::Other:
                return Acquire::HeldByOther;
            case Holder::Us:
            case Holder::Stale:
            case Holder::None:
                if (::unlink(lockPath.c_str()) != 0 && errno != ENOENT) return Acquire::NotWritable;
                break;
        }
    }
    return Acquire::HeldByOther;
}

void UucpLock::release(const std::string& devicePath) {
    const std::string lockPath = pathFor(devicePath);
    if (holder(lockPath) == Holder::Us) ::unlink(lockPath.c_str());
}

}  // namespace lg::host
