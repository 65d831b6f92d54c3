// What the appends to the call logs (Files::Append) report, and the end of a call log as
// Files::ReadTail reads it.
#pragma once

#include <cstdint>
#include <string>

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

struct FileTail {
    bool exists = false;
    std::string bytes;  // the last bytes of the file
    std::uint64_t size = 0;
    std::string error;  // set when something else than a regular file stands at path
};

}  // namespace lg
