// Reading a file that must be a regular one of bounded size: whatever else stands at the path
// (a FIFO, a device, a folder) is refused without waiting on it, and a file larger than the
// bound is refused without reading it.
#pragma once

#include <cstddef>
#include <string>

namespace lg {

struct BoundedRead {
    bool ok = false;
    std::string content;
    std::string error;  // "not a regular file", "larger than 4 MiB", or the system's reason
};

BoundedRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

}  // namespace lg
