#include "platform/posix/profile_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/ascii_text.h"
#include "platform/core/profile_document.h"
#include "platform/posix/locked_temporary.h"

namespace lg {

namespace {

FileStamp StampFromStat(const struct stat& st) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.mtimeSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    stamp.mtimeNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return stamp;
}

std::string SystemError(int error) {
    return std::strerror(error);
}

struct SplitPath {
    std::string directory;  // "." when the path has none
    std::string name;
};

SplitPath Split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Where the content really goes: the target of a symbolic link, else the path itself.
std::optional<std::string> WriteTarget(const std::string& path, std::string* error) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        *error = SystemError(errno);
        return std::nullopt;
    }
    return std::string(resolved);
}

}  // namespace

FileStamp StampOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return StampFromStat(st);
}

bool StampIsRecent(const FileStamp& stamp) {
    if (!stamp.exists) return false;
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) - stamp.mtimeSeconds < 2;
}

std::string ResolvePathIgnoringCase(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) return path;
    const SplitPath split = Split(path);
    if (split.name.empty()) return path;
    DIR* dir = ::opendir(split.directory.c_str());
    if (dir == nullptr) return path;
    std::string best;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (EqualNoCase(name, split.name) && (best.empty() || name < best)) best = name;
    }
    ::closedir(dir);
    if (best.empty()) return path;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? best : path.substr(0, slash + 1) + best;
}

ReadResult ReadWholeFile(const std::string& path) {
    ReadResult result;
    // Non-blocking, so that a FIFO or device at the path cannot stall the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return result;
        result.status = ReadStatus::Unreadable;
        result.error = SystemError(errno);
        return result;
    }
    struct stat st;
    const bool statOk = ::fstat(fd, &st) == 0;
    if (!statOk || !S_ISREG(st.st_mode)) {
        result.status = ReadStatus::Unreadable;
        result.error = !statOk               ? SystemError(errno)
                       : S_ISDIR(st.st_mode) ? SystemError(EISDIR)
                                             : "not a regular file";
        ::close(fd);
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = ReadStatus::Unreadable;
            result.error = SystemError(errno);
            result.content.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        result.content.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = ReadStatus::Ok;
    result.stamp = StampFromStat(st);
    ::close(fd);
    return result;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    const auto target = WriteTarget(path, error);
    if (!target) return false;
    const SplitPath split = Split(*target);
    struct stat old;
    const mode_t mode = ::stat(target->c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    // A temporary without a name first; one with a birth name where that cannot be linked.
    for (const bool unnamed : {true, false}) {
        auto temp = LockedTemporary::Create(split.directory, split.name, mode, unnamed, error);
        if (!temp) return false;
        if (::fchmod(temp->fd(), mode) != 0 || !WriteAll(temp->fd(), content) ||
            ::fsync(temp->fd()) != 0) {
            *error = SystemError(errno);
            return false;
        }
        if (!temp->Name(error)) {
            if (unnamed) continue;
            return false;
        }
        if (!temp->RenameOver(*target, error)) return false;
        SyncDirectory(split.directory);
        return true;
    }
    return false;
}

void RemoveStaleTemporariesOf(const std::string& path) {
    std::string error;
    const auto target = WriteTarget(path, &error);
    if (!target) return;
    const SplitPath split = Split(*target);
    RemoveStaleTemporaries(split.directory, split.name);
}

}  // namespace lg
