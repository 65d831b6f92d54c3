// The DOS version as the summary writes it.
#pragma once

#include <string>

#include "platform/hardware.h"

namespace lg {

// Major and minor number in decimal, without leading zeros, joined by ".": 6.22, 7.0.
std::string DosVersionText(DosVersion version);

}  // namespace lg
