// The line rate a device control block's BaudRate field stands for.
#pragma once

#include <cstdint>
#include <optional>

namespace lg {

// The driver's rate indices (CBR_110 ... CBR_256000, high byte 0xFF; CBR_56000 stands for
// 57600) give their rate; 0 gives no rate. Any other value up to 115200 is a rate in bits per
// second, given as the rate that the whole-number divisor of 115200 produces (12000 gives
// 12800, 56000 gives 57600). So 0xFFFF, which 16-bit drivers report for 115200, and the other
// 0xFFxx values that are no index give 115200. A rate above 115200, which no divisor of the
// UART clock gives (the rates of Linux ports, up to 3000000 and more), is shown as it is.
std::optional<std::uint32_t> EffectiveBaudRate(std::uint32_t baudField);

}  // namespace lg
