#include "platform/posix/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lg {

namespace {
std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = 1024 * 1024;
    if (bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}
}  // namespace

BoundedRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    BoundedRead result;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        result.error = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = "not a regular file";
        return result;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = std::strerror(errno);
        return result;
    }
    const std::string tooLarge = "larger than " + SizeText(maxBytes);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.error = "not a regular file";
    } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        result.error = tooLarge;
    } else {
        // The file may grow while it is read: never more than the bound is kept.
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.error = std::strerror(errno);
                break;
            }
            if (n == 0) {
                result.ok = true;
                break;
            }
            if (result.content.size() + static_cast<std::size_t>(n) > maxBytes) {
                result.error = tooLarge;
                break;
            }
            result.content.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (!result.ok) result.content.clear();
    return result;
}

}  // namespace lg
