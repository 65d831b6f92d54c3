// Real port input and output (ioperm, inb, outb) for users who ask for it with --direct-io and
// may use the legacy I/O range (root). Without that permission nothing is touched.
#pragma once

#include <cstdint>
#include <vector>

namespace lg::host {

class DirectPortIo {
  public:
    // Asks the kernel for the port on first use; false when it is refused.
    bool permitted(std::uint16_t port);
    std::uint8_t in(std::uint16_t port);
    void out(std::uint16_t port, std::uint8_t value);

  private:
    std::vector<bool> granted_ = std::vector<bool>(0x10000, false);
    std::vector<bool> refused_ = std::vector<bool>(0x10000, false);
};

}  // namespace lg::host
