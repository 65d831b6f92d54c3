// The BIOS data area (segment 0x40) as the machine's BIOS leaves it: the base addresses of COM1-
// COM4 at offsets 0x00-0x06 and of LPT1-LPT3 at 0x08-0x0C (0 for a port that is not there), and
// the equipment word at 0x10 with the number of serial ports in bits 9-11 and of parallel ports
// in bits 14-15. The other equipment bits are fixed: one floppy drive (bit 0) and an 80-column
// colour display (bits 4-5 = 10).
#pragma once

#include <array>
#include <cstdint>

#include "platform/hardware.h"
#include "platform/scenario/machine_config.h"

namespace lg {

class BiosDataArea {
  public:
    explicit BiosDataArea(const MachineConfig& config);

    // The little-endian word at offset; 0 beyond the area.
    std::uint16_t word(std::uint16_t offset) const;

  private:
    void setWord(std::uint16_t offset, std::uint16_t value);
    std::array<std::uint8_t, 256> bytes_{};
};

constexpr std::uint16_t kEquipmentFixedBits = 0x0021;

}  // namespace lg
