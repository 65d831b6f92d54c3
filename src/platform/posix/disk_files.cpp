#include "platform/posix/disk_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/log_file.h"

namespace lg {

std::optional<bool> DiskFiles::Exists(const std::string& path) {
    std::error_code error;
    const bool there = std::filesystem::exists(path, error);
    if (error) return std::nullopt;
    return there;
}

bool DiskFiles::CanOpen(const std::string& path) {
    return std::ifstream(path, std::ios::binary).is_open();
}

bool DiskFiles::Remove(const std::string& path) { return std::remove(path.c_str()) == 0; }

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

}  // namespace lg
