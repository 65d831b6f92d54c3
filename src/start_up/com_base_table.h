// The monitor's COM base address table: kStandardComBase, with COM3 and COM4 moved
// by COM3Base and COM4Base of SYSTEM.INI [386Enh] (hexadecimal digits).
#pragma once

#include <array>
#include <cstdint>

#include "platform/port_numbers.h"
#include "platform/profile.h"
#include "platform/system.h"

namespace lg {

// Replaces the COM3 and COM4 entries of table where SYSTEM.INI gives a value that converts;
// other values leave the entry as it is.
void ReadComBaseOverrides(Profile& profile, System& system,
                          std::array<std::uint16_t, kComPortCount>& table);

}  // namespace lg
