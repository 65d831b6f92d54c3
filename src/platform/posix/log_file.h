// Text files that the program appends to (the call logs): an entry is in the file whole or not
// at all, only regular files are written, and nothing that stands at a path can make a call
// wait (a FIFO, a device) or be removed (a folder, a link, a file the program did not make).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/log_file.h"

namespace lg {

// Appends text to the regular file at path (following a symbolic link), creating it when
// there is nothing at path. Anything but a regular file is refused. When not all of text
// reaches the file, the part that did is cut off again, and a file that this call created is
// removed again; nothing else is ever removed.
AppendResult AppendToFile(const std::string& path, std::string_view text);

// Takes back an earlier append: cuts the file back to where that text began, but only while
// path is still the same file and nothing was added after the text.
bool TakeBackAppend(const std::string& path, const AppendResult& append);

// A shared lock on one byte of a log file, held from a descriptor of its own for as long as an
// entry that begins there stays unfinished while the program runs (the first part of a
// connection), so that another run can tell an entry in progress from one whose writer ended
// without finishing it. The lock goes with the process: a kill or a power cut ends it. On a file
// system without locks nothing is held, and the entry looks left behind to others.
class EntryLock {
  public:
    EntryLock() = default;
    ~EntryLock() { Release(); }
    EntryLock(const EntryLock&) = delete;
    EntryLock& operator=(const EntryLock&) = delete;

    // Locks the byte at `offset` of the file that `append` wrote, while path is still that file.
    bool Hold(const std::string& path, const AppendResult& append, std::uint64_t offset);
    void Release();

  private:
    int fd_ = -1;
};

// Whether some other open file (this process's or another's) holds an EntryLock on the byte at
// offset of the regular file at path.
bool EntryIsHeld(const std::string& path, std::uint64_t offset);

// The last at most maxBytes of the regular file at path.
FileTail ReadFileTail(const std::string& path, std::size_t maxBytes);

}  // namespace lg
