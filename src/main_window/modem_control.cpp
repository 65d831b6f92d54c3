#include "main_window/modem_control.h"

namespace lg {

namespace {
constexpr std::uint16_t kRegisterMcr = 4;
}  // namespace

std::uint8_t ReadModemControl(Hardware& hardware, const MonitorState& state) {
    const std::uint16_t base = state.ComBaseTable[static_cast<std::size_t>(state.PortNumber - 1)];
    return hardware.inp(static_cast<std::uint16_t>(base + kRegisterMcr));
}

}  // namespace lg
