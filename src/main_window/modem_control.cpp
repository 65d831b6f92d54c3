#include "main_window/modem_control.h"

#include "platform/uart_registers.h"

namespace lg {

std::uint8_t ReadModemControl(Hardware& hardware, const MonitorState& state) {
    const std::uint16_t base = state.ComBaseTable[static_cast<std::size_t>(state.PortNumber - 1)];
    return hardware.inp(static_cast<std::uint16_t>(base + uart::kMcr));
}

}  // namespace lg
