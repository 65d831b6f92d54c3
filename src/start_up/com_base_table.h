// The monitor's COM base address table: 0x3F8, 0x2F8, 0x3E8, 0x2E8, with COM3 and COM4 moved
// by COM3Base and COM4Base of SYSTEM.INI [386Enh] (hexadecimal digits).
#pragma once

#include <array>
#include <cstdint>

#include "platform/profile.h"
#include "platform/system.h"

namespace lg {

// Replaces the COM3 and COM4 entries of table where SYSTEM.INI gives a value that converts;
// other values leave the entry as it is.
void ReadComBaseOverrides(Profile& profile, System& system, std::array<std::uint16_t, 4>& table);

}  // namespace lg
