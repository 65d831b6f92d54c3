// Text files that the program appends to (the call logs): an entry is in the file whole or not
// at all, only regular files are written, and nothing that stands at a path can make a call
// wait (a FIFO, a device) or be removed (a folder, a link, a file the program did not make).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lg {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct AppendResult {
    bool ok = false;
    std::string error;  // why nothing was written, in the user's words ("not a regular file")
    FileIdentity file;
    std::uint64_t begin = 0;  // the file's length before the text
    std::uint64_t end = 0;    // and after it
};

// Appends text to the regular file at path (following a symbolic link), creating it when
// there is nothing at path. Anything but a regular file is refused. When not all of text
// reaches the file, the part that did is cut off again, and a file that this call created is
// removed again; nothing else is ever removed.
AppendResult AppendToFile(const std::string& path, std::string_view text);

// Takes back an earlier append: cuts the file back to where that text began, but only while
// path is still the same file and nothing was added after the text.
bool TakeBackAppend(const std::string& path, const AppendResult& append);

struct FileTail {
    bool exists = false;
    std::string bytes;  // the last bytes of the file
    std::uint64_t size = 0;
    std::string error;  // set when something else than a regular file stands at path
};

// The last at most maxBytes of the regular file at path.
FileTail ReadFileTail(const std::string& path, std::size_t maxBytes);

}  // namespace lg
