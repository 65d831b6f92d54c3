// The program's own reads and writes of files, beside its profile files and the appends to its
// call logs: whether something stands at a path (LINEGLOW.INI at the first start, the start-up
// sound), the end of a call log (the history's marks), a file written whole (the history's CSV
// export) and a file removed (a call log deleted in the Loggings dialog).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lg {

// The end of a file.
struct FileEnd {
    std::string bytes;
    bool whole = true;  // false when the file holds more before bytes
};

class Files {
  public:
    virtual ~Files() = default;

    // Whether anything (a file, a folder, ...) stands at path; nothing when that cannot be told
    // (a folder on the way that may not be searched).
    virtual std::optional<bool> Exists(const std::string& path) = 0;
    // Whether what stands at path can be opened for reading; it is closed again at once, and
    // nothing is waited for.
    virtual bool CanOpen(const std::string& path) = 0;
    // Removes the file (or empty folder) at path; false when nothing was removed.
    virtual bool Remove(const std::string& path) = 0;
    // The last at most maxBytes of the regular file at path; no bytes when there is none there or
    // it cannot be read.
    virtual FileEnd ReadEnd(const std::string& path, std::size_t maxBytes) = 0;
    // Writes text as the whole of the file at path, created or cut to nothing first. Empty when
    // all of it was written; else why not, in the system's words ("Permission denied"), or
    // "write failed" where the system gave no reason.
    virtual std::string WriteWhole(const std::string& path, std::string_view text) = 0;
};

}  // namespace lg
