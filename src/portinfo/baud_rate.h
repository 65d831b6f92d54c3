// The line rate a device control block's BaudRate field stands for.
#pragma once

#include <cstdint>
#include <optional>

namespace lg {

// The driver's rate indices (CBR_110 ... CBR_256000, high byte 0xFF; CBR_56000 stands for
// 57600) give their rate; 0 gives no rate. Any other value is a rate in bits per second, given
// as the rate that the whole-number divisor of 115200 produces (12000 gives 12800, 56000 gives
// 57600). So 0xFFFF, which drivers report for 115200, and the other 0xFFxx values that are no
// index give 115200.
std::optional<std::uint32_t> EffectiveBaudRate(std::uint16_t baudField);

}  // namespace lg
