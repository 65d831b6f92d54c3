// The number of serial and parallel ports that the BIOS found at start-up.
#pragma once

#include <cstdint>

#include "platform/hardware.h"

namespace lg {

// Bits 9-11 of the equipment word: 0 to 7.
int SerialPortCount(std::uint16_t equipmentWord);
// The consecutive non-zero entries of the parallel-port table (LPT1 to LPT3, offsets 0x08 to
// 0x0C), counted from LPT1 up to the first zero entry. The word at 0x0E is not read: on many
// machines it holds the segment of the extended BIOS data area, not a fourth port.
int ParallelPortCount(Hardware& hardware);

}  // namespace lg
