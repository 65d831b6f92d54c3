#include "platform/posix/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lg {

namespace {

constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr const char* kNotRegular = "not a regular file";

FileIdentity IdentityOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The descriptor of the regular file at path opened for appending, or -1 with the reason.
// Whatever stands at path is looked at before it is opened, so that a FIFO or a device is
// never opened at all.
int OpenForAppend(const std::string& path, bool& created, std::string& error) {
    created = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0) {
            if (!S_ISREG(st.st_mode)) {
                error = kNotRegular;
                return -1;
            }
            int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | kOpenFlags);
            if (fd >= 0 || errno != ENOENT) {
                if (fd < 0) error = std::strerror(errno);
                return fd;
            }
        } else if (errno != ENOENT) {
            error = std::strerror(errno);
            return -1;
        }
        int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | kOpenFlags, 0644);
        if (fd >= 0) {
            created = true;
            return fd;
        }
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return -1;
        }
        // Something came to stand at path meanwhile: look at it once more.
    }
    error = kNotRegular;
    return -1;
}

bool WriteAll(int fd, std::string_view text, std::size_t& written, int& error) {
    written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        if (n == 0) {
            error = ENOSPC;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The file at path is still the one behind fd.
bool SameFile(const std::string& path, const struct stat& opened) {
    struct stat now;
    return ::lstat(path.c_str(), &now) == 0 && IdentityOf(now) == IdentityOf(opened);
}

}  // namespace

AppendResult AppendToFile(const std::string& path, std::string_view text) {
    AppendResult result;
    bool created = false;
    int fd = OpenForAppend(path, created, result.error);
    if (fd < 0) return result;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.error = kNotRegular;
        ::close(fd);
        return result;
    }
    result.file = IdentityOf(st);
    result.begin = static_cast<std::uint64_t>(st.st_size);
    std::size_t written = 0;
    int error = 0;
    if (WriteAll(fd, text, written, error)) {
        result.ok = true;
        result.end = result.begin + written;
        ::close(fd);
        return result;
    }
    result.error = std::strerror(error);
    // Take back the part that reached the file, unless another writer added to it meanwhile.
    struct stat after;
    if (written > 0 && ::fstat(fd, &after) == 0 &&
        static_cast<std::uint64_t>(after.st_size) == result.begin + written) {
        if (::ftruncate(fd, static_cast<off_t>(result.begin)) != 0) {
            // The cut failed too; the entry stays as far as it got.
        }
    }
    if (created && ::fstat(fd, &after) == 0 && after.st_size == 0 && SameFile(path, after)) {
        ::unlink(path.c_str());
    }
    ::close(fd);
    return result;
}

bool TakeBackAppend(const std::string& path, const AppendResult& append) {
    if (!append.ok) return false;
    struct stat before;
    if (::stat(path.c_str(), &before) != 0 || IdentityOf(before) != append.file) return false;
    int fd = ::open(path.c_str(), O_WRONLY | kOpenFlags);
    if (fd < 0) return false;
    struct stat st;
    bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && IdentityOf(st) == append.file &&
                static_cast<std::uint64_t>(st.st_size) == append.end;
    bool cut = ours && ::ftruncate(fd, static_cast<off_t>(append.begin)) == 0;
    ::close(fd);
    return cut;
}

namespace {

struct flock ByteAt(short type, std::uint64_t offset) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(offset);
    lock.l_len = 1;
    return lock;
}

// The regular file at path opened for reading, or -1; anything else at path is never opened.
int OpenRegularForReading(const std::string& path, struct stat& st) {
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool EntryLock::Hold(const std::string& path, const AppendResult& append, std::uint64_t offset) {
    Release();
    if (!append.ok) return false;
    // Open file description locks: closing another descriptor of the file, as every append
    // does, leaves them be.
    struct stat st;
    const int fd = OpenRegularForReading(path, st);
    if (fd < 0) return false;
    struct flock lock = ByteAt(F_RDLCK, offset);
    if (IdentityOf(st) != append.file || ::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void EntryLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

bool EntryIsHeld(const std::string& path, std::uint64_t offset) {
    struct stat st;
    const int fd = OpenRegularForReading(path, st);
    if (fd < 0) return false;
    struct flock lock = ByteAt(F_WRLCK, offset);
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

FileTail ReadFileTail(const std::string& path, std::size_t maxBytes) {
    FileTail tail;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) tail.error = std::strerror(errno);
        return tail;
    }
    if (!S_ISREG(st.st_mode)) {
        tail.exists = true;
        tail.error = kNotRegular;
        return tail;
    }
    int fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
    if (fd < 0) {
        if (errno != ENOENT) tail.error = std::strerror(errno);
        return tail;
    }
    tail.exists = true;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        tail.error = kNotRegular;
        ::close(fd);
        return tail;
    }
    tail.size = static_cast<std::uint64_t>(st.st_size);
    std::uint64_t start = tail.size > maxBytes ? tail.size - maxBytes : 0;
    tail.bytes.resize(static_cast<std::size_t>(tail.size - start));
    std::size_t got = 0;
    while (got < tail.bytes.size()) {
        ssize_t n = ::pread(fd, tail.bytes.data() + got, tail.bytes.size() - got,
                            static_cast<off_t>(start + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a read error ends the reading
        got += static_cast<std::size_t>(n);
    }
    tail.bytes.resize(got);
    ::close(fd);
    return tail;
}

}  // namespace lg
