// The system's consoles, as /proc/consoles lists them ("ttyS0  -W- (EC p a)  4:64"): the kernel
// writes its messages there and a login may run on them. Lineglow never opens a console.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/kernel_roots.h"
#include "platform/host/tty/tty_io.h"

namespace lg::host {

struct SystemConsoles {
    std::vector<std::string> names;                      // "ttyS0"
    std::vector<std::pair<unsigned, unsigned>> numbers;  // major and minor, 4:64

    // The tty of that kernel name is a console.
    bool named(const std::string& name) const;
    // The device with that number (st_rdev) is a console.
    bool numbered(std::uint64_t deviceNumber) const;
};

// Nothing listed when the file cannot be read.
SystemConsoles ReadSystemConsoles(TtyIo& io, const KernelRoots& roots);
SystemConsoles ParseSystemConsoles(const std::string& text);

}  // namespace lg::host
