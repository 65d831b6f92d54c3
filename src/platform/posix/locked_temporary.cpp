#include "platform/posix/locked_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace lg {

namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 6;
constexpr char kBirthMark = '~';
// A birth-named temporary younger than this may belong to a writer that has not locked it yet.
constexpr std::time_t kBirthGraceSeconds = 60;

std::string RandomSuffix() {
    unsigned char bytes[kSuffixLength];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        const auto seed = static_cast<unsigned long>(::time(nullptr)) ^
                          static_cast<unsigned long>(::getpid()) * 2654435761u;
        for (std::size_t i = 0; i < kSuffixLength; ++i)
            bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string suffix;
    for (unsigned char b : bytes) suffix += kLetters[b % (sizeof kLetters - 1)];
    return suffix;
}

std::string Prefix(const std::string& name) {
    return "." + name + ".";
}

bool IsLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Whether entry is a temporary of name; birth tells its kind.
bool IsTemporaryOf(const std::string& entry, const std::string& name, bool& birth) {
    const std::string prefix = Prefix(name);
    if (entry.compare(0, prefix.size(), prefix) != 0) return false;
    std::string rest = entry.substr(prefix.size());
    birth = !rest.empty() && rest.back() == kBirthMark;
    if (birth) rest.pop_back();
    if (rest.size() != kSuffixLength) return false;
    for (char c : rest) {
        if (!IsLetterOrDigit(c)) return false;
    }
    return true;
}

std::string Error() {
    return std::strerror(errno);
}

}  // namespace

LockedTemporary::LockedTemporary(int fd, std::string directory, std::string name, std::string path)
    : fd_(fd), directory_(std::move(directory)), name_(std::move(name)), path_(std::move(path)) {}

LockedTemporary::LockedTemporary(LockedTemporary&& other) noexcept
    : fd_(other.fd_),
      directory_(std::move(other.directory_)),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)) {
    other.fd_ = -1;
    other.path_.clear();
}

LockedTemporary::~LockedTemporary() {
    if (!path_.empty()) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
}

std::optional<LockedTemporary> LockedTemporary::Create(const std::string& directory,
                                                       const std::string& name, mode_t mode,
                                                       bool unnamed, std::string* error) {
    int fd = unnamed ? ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1;
    if (fd >= 0) {
        if (::flock(fd, LOCK_EX) == 0) return LockedTemporary(fd, directory, name, {});
        ::close(fd);
    }
    // No unnamed files here: a birth name, locked at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = directory + "/" + Prefix(name) + RandomSuffix() + kBirthMark;
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) break;
        if (::flock(fd, LOCK_EX) != 0) {
            *error = Error();
            ::unlink(path.c_str());
            ::close(fd);
            return std::nullopt;
        }
        return LockedTemporary(fd, directory, name, path);
    }
    *error = Error();
    return std::nullopt;
}

bool LockedTemporary::Name(std::string* error) {
    if (!path_.empty()) return true;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = directory_ + "/" + Prefix(name_) + RandomSuffix();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            path_ = path;
            return true;
        }
        if (errno != EEXIST) break;
    }
    *error = Error();
    return false;
}

bool LockedTemporary::RenameOver(const std::string& target, std::string* error) {
    if (!Name(error)) return false;
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        *error = Error();
        return false;
    }
    path_.clear();
    return true;
}

void RemoveStaleTemporaries(const std::string& directory, const std::string& name) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) return;
    const std::time_t now = ::time(nullptr);
    while (const struct dirent* entry = ::readdir(dir)) {
        bool birth = false;
        if (!IsTemporaryOf(entry->d_name, name, birth)) continue;
        const std::string path = directory + "/" + entry->d_name;
        struct stat seen;
        if (::lstat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode) ||
            seen.st_uid != ::geteuid()) {
            continue;
        }
        if (birth && now - seen.st_mtime < kBirthGraceSeconds) continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held;
        // Only while we hold its lock is it certain that no writer has it.
        if (::fstat(fd, &held) == 0 && held.st_dev == seen.st_dev && held.st_ino == seen.st_ino &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat again;
            if (::lstat(path.c_str(), &again) == 0 && again.st_ino == held.st_ino &&
                again.st_dev == held.st_dev) {
                ::unlink(path.c_str());
            }
        }
        ::close(fd);
    }
    ::closedir(dir);
}

}  // namespace lg
