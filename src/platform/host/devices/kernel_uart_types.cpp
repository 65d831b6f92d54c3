#include "platform/host/devices/kernel_uart_types.h"

namespace lg::host {

namespace {

struct KernelUartType {
    int type;
    const char* name;
    std::optional<UartKind> chip;
};

// Later FIFO chips answer the FIFO test as a 16550A does; the Cirrus part has no FIFO.
constexpr KernelUartType kTypes[] = {
    {0, "unknown", std::nullopt},
    {1, "8250", UartKind::Uart8250},
    {2, "16450", UartKind::Uart16450},
    {3, "16550", UartKind::Uart16550},
    {4, "16550A", UartKind::Uart16550A},
    {5, "Cirrus", UartKind::Uart16450},
    {6, "16650", UartKind::Uart16550A},
    {7, "16650V2", UartKind::Uart16550A},
    {8, "16750", UartKind::Uart16550A},
    {9, "Startech", UartKind::Uart16550A},
    {10, "16C950", UartKind::Uart16550A},
    {11, "16654", UartKind::Uart16550A},
    {12, "16850", UartKind::Uart16550A},
    {13, "RSA", UartKind::Uart16550A},
    {14, "NS16550A", UartKind::Uart16550A},
    {15, "XScale", UartKind::Uart16550A},
    {16, "RM9000", UartKind::Uart16550A},
    {17, "Octeon", UartKind::Uart16550A},
    {18, "AR7", UartKind::Uart16550A},
    {19, "U6 16550A", UartKind::Uart16550A},
    {20, "Tegra", UartKind::Uart16550A},
    {21, "XR17D15X", UartKind::Uart16550A},
    {22, "LPC3220", UartKind::Uart16550A},
    {23, "8250 IrDA", std::nullopt},
    {24, "XR17V35X", UartKind::Uart16550A},
    {25, "TruManage", UartKind::Uart16550A},
    {26, "Altera FIFO32", UartKind::Uart16550A},
    {27, "Altera FIFO64", UartKind::Uart16550A},
    {28, "Altera FIFO128", UartKind::Uart16550A},
    {29, "RT2880", UartKind::Uart16550A},
    {30, "16550A FSL64", UartKind::Uart16550A},
};

const KernelUartType* find(int type) {
    for (const KernelUartType& entry : kTypes) {
        if (entry.type == type) return &entry;
    }
    return nullptr;
}

}  // namespace

std::string KernelUartTypeName(int type) {
    const KernelUartType* entry = find(type);
    return entry ? entry->name : "type " + std::to_string(type);
}

std::optional<UartKind> ClassicChipOfKernelType(int type) {
    const KernelUartType* entry = find(type);
    return entry ? entry->chip : std::nullopt;
}

}  // namespace lg::host
