// The program's own reads and writes of files, beside its profile files: whether something
// stands at a path (LINEGLOW.INI at the first start, the start-up sound), the call logs (their
// entries appended whole or not at all, the end of a log, the lock on an entry in progress), a
// file written whole (the history's CSV export) and a file removed (a call log deleted in the
// Loggings dialog).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/log_file.h"

namespace lg {

// The end of a file.
struct FileEnd {
    std::string bytes;
    bool whole = true;  // false when the file holds more before bytes
};

// An entry of a call log that this run is still writing (the first part of a connection), held
// for as long as the object lives, so that another run can tell an entry in progress from one
// whose writer ended without finishing it. The hold goes with the process: a kill or a power
// cut ends it.
class HeldEntry {
  public:
    virtual ~HeldEntry() = default;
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

    // The call logs: text files that are only appended to, where an entry is in the file whole
    // or not at all, only regular files are written, and nothing that stands at a path can make
    // a call wait (a FIFO, a device) or be removed (a folder, a link, a file the program did not
    // make).
    //
    // Appends text to the regular file at path (following a symbolic link), creating it when
    // there is nothing at path. Anything but a regular file is refused. When not all of text
    // reaches the file, the part that did is cut off again, and a file that this call created is
    // removed again; nothing else is ever removed.
    virtual AppendResult Append(const std::string& path, std::string_view text) = 0;
    // Takes back an earlier append: cuts the file back to where that text began, but only while
    // path is still the same file and nothing was added after the text.
    virtual bool TakeBack(const std::string& path, const AppendResult& append) = 0;
    // The last at most maxBytes of the regular file at path, its length, and why not when
    // something else stands there.
    virtual FileTail ReadTail(const std::string& path, std::size_t maxBytes) = 0;
    // Holds the entry that begins at offset of the file that append wrote, while path is still
    // that file; nothing when it cannot be held (on a file system without locks the entry then
    // looks left behind to others).
    virtual std::unique_ptr<HeldEntry> HoldEntry(const std::string& path,
                                                 const AppendResult& append,
                                                 std::uint64_t offset) = 0;
    // Whether some other holder (this process or another) holds the entry that begins at offset
    // of the regular file at path.
    virtual bool EntryIsHeld(const std::string& path, std::uint64_t offset) = 0;
};

}  // namespace lg
