#include "portinfo/baud_rate.h"

#include "platform/comm.h"

namespace lg {

namespace {

constexpr std::uint32_t kUartClock = 115200;

struct RateIndex {
    std::uint16_t index;
    std::uint32_t rate;
};

constexpr RateIndex kRateIndices[] = {
    {CBR_110, 110},       {CBR_300, 300},     {CBR_600, 600},     {CBR_1200, 1200},
    {CBR_2400, 2400},     {CBR_4800, 4800},   {CBR_9600, 9600},   {CBR_14400, 14400},
    {CBR_19200, 19200},   {CBR_38400, 38400}, {CBR_56000, 57600}, {CBR_128000, 128000},
    {CBR_256000, 256000},
};

}  // namespace

std::optional<std::uint32_t> EffectiveBaudRate(std::uint32_t baudField) {
    for (const RateIndex& entry : kRateIndices) {
        if (entry.index == baudField) return entry.rate;
    }
    if (baudField == 0) return std::nullopt;
    if (baudField > kUartClock) return baudField;  // the divisor would be 0
    const std::uint32_t divisor = kUartClock / baudField;
    return (kUartClock + divisor / 2) / divisor;
}

}  // namespace lg
