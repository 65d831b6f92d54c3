#include "platform/posix/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/posix/log_file.h"

namespace lg {

namespace {

class LockedEntry final : public HeldEntry {
  public:
    EntryLock lock;
};

}  // namespace

std::optional<bool> DiskFiles::Exists(const std::string& path) {
    std::error_code error;
    const bool there = std::filesystem::exists(path, error);
    if (error) return std::nullopt;
    return there;
}

// Only a regular file or a folder is opened for the test: a FIFO would hold the caller until a
// writer came, and opening a device acts on it (a serial port raises its lines).
bool DiskFiles::CanOpen(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return ::access(path.c_str(), R_OK) == 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool DiskFiles::Remove(const std::string& path) {
    return std::remove(path.c_str()) == 0;
}

FileEnd DiskFiles::ReadEnd(const std::string& path, std::size_t maxBytes) {
    FileTail tail = ReadFileTail(path, maxBytes);
    FileEnd end;
    if (!tail.exists || !tail.error.empty()) return end;
    end.whole = tail.size <= maxBytes;
    end.bytes = std::move(tail.bytes);
    return end;
}

std::string DiskFiles::WriteWhole(const std::string& path, std::string_view text) {
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (out) out.flush();
    if (out) return {};
    const int error = errno;
    return error ? std::strerror(error) : "write failed";
}

AppendResult DiskFiles::Append(const std::string& path, std::string_view text) {
    return AppendToFile(path, text);
}

bool DiskFiles::TakeBack(const std::string& path, const AppendResult& append) {
    return TakeBackAppend(path, append);
}

FileTail DiskFiles::ReadTail(const std::string& path, std::size_t maxBytes) {
    return ReadFileTail(path, maxBytes);
}

std::unique_ptr<HeldEntry> DiskFiles::HoldEntry(const std::string& path, const AppendResult& append,
                                                std::uint64_t offset) {
    auto entry = std::make_unique<LockedEntry>();
    if (!entry->lock.Hold(path, append, offset)) return nullptr;
    return entry;
}

bool DiskFiles::EntryIsHeld(const std::string& path, std::uint64_t offset) {
    return lg::EntryIsHeld(path, offset);
}

}  // namespace lg
