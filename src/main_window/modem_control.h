// The watched serial port's modem control register, as the user's DTR and RTS commands and the
// history read it.
#pragma once

#include <cstdint>

#include "monitor/monitor_state.h"
#include "platform/hardware.h"

namespace lg {

// The register at the watched port's base address (state.ComBaseTable); PortNumber is 1 to 4.
std::uint8_t ReadModemControl(Hardware& hardware, const MonitorState& state);

}  // namespace lg
