// File-system side of the profile files: finding a file without regard to the case of its
// name, reading it whole, noticing changes, and replacing it atomically.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lg {

// What identifies one version of a file on disk.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeSeconds = 0;
    std::int64_t mtimeNanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp StampOf(const std::string& path);

// True while the file's time stamp is so recent that a later change within the same clock
// tick would leave the stamp unchanged.
bool StampIsRecent(const FileStamp& stamp);

// The path itself when it exists; otherwise an entry of its directory whose name equals the
// file name without regard to case (the first in byte order); otherwise the path as given.
std::string ResolvePathIgnoringCase(const std::string& path);

enum class ReadStatus { Ok, Missing, Unreadable };
struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string content;
    std::string error;  // the system's reason when unreadable
    FileStamp stamp;    // of the file that was read
};
ReadResult ReadWholeFile(const std::string& path);

// Writes content to a temporary file beside path, syncs it and renames it over path, so that
// path always holds either its old or its new complete content. A symbolic link at path is
// followed (its target is replaced). On failure returns false with the system's reason. A
// crash leaves no temporary that RemoveStaleTemporariesOf cannot clear (locked_temporary.h).
bool ReplaceFileAtomically(const std::string& path, std::string_view content, std::string* error);

// Removes what crashed writers of path left behind, and nothing that a living writer holds.
void RemoveStaleTemporariesOf(const std::string& path);

}  // namespace lg
