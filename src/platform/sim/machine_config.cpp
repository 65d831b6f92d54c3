#include "platform/sim/machine_config.h"

#include "platform/ascii_text.h"

namespace lg {

namespace {

struct UartTypeNameEntry {
    UartType type;
    const char* name;
};

constexpr UartTypeNameEntry kUartTypeNames[] = {
    {UartType::None, "none"},         {UartType::Uart8250, "8250"},
    {UartType::Uart16450, "16450"},   {UartType::Uart16550, "16550"},
    {UartType::Uart16550A, "16550A"},
};

}  // namespace

const char* UartTypeName(UartType type) {
    for (const auto& entry : kUartTypeNames) {
        if (entry.type == type) return entry.name;
    }
    return "none";
}

std::optional<UartType> UartTypeFromName(std::string_view name) {
    for (const auto& entry : kUartTypeNames) {
        if (EqualNoCase(entry.name, name)) return entry.type;
    }
    return std::nullopt;
}

}  // namespace lg
