#include "portinfo/uart_chip.h"

#include "platform/uart_registers.h"

namespace lg {

namespace {

constexpr std::uint8_t kFirstPattern = 0x0F;
constexpr std::uint8_t kSecondPattern = 0x0A;
constexpr std::uint8_t kFifoEnableTrigger14 = uart::kFcrEnable | uart::kFcrTrigger14;

// Writes two patterns and reads each back, then puts the old value back.
bool RegisterHoldsValues(Hardware& hw, std::uint16_t port) {
    const std::uint8_t keep = hw.inp(port);
    hw.outp(port, kFirstPattern);
    const std::uint8_t first = hw.inp(port);
    hw.outp(port, kSecondPattern);
    const std::uint8_t second = hw.inp(port);
    hw.outp(port, keep);
    return first == kFirstPattern && second == kSecondPattern;
}

struct ChipText {
    UartChip chip;
    const char* text;
};

constexpr ChipText kChipTexts[] = {
    {UartChip::NoUart, " -"},         {UartChip::Uart8250, "8250"},
    {UartChip::Uart16450, "16450"},   {UartChip::Uart16550, "16550"},
    {UartChip::Uart16550A, "16550A"},
};

}  // namespace

UartChip DetectUartChip(Hardware& hw, std::uint16_t base) {
    if (!RegisterHoldsValues(hw, static_cast<std::uint16_t>(base + uart::kIer))) {
        return UartChip::NoUart;
    }
    if (!RegisterHoldsValues(hw, static_cast<std::uint16_t>(base + uart::kScr))) {
        return UartChip::Uart8250;
    }
    hw.outp(static_cast<std::uint16_t>(base + uart::kFcr), kFifoEnableTrigger14);
    return ClassifyFifo(hw.inp(static_cast<std::uint16_t>(base + uart::kIir)));
}

UartChip ClassifyFifo(std::uint8_t iir) {
    switch (iir & uart::kIirFifoMask) {
        case 0x00:
            return UartChip::Uart16450;
        case uart::kIirFifoWorking:
            return UartChip::Uart16550A;
        default:
            return UartChip::Uart16550;
    }
}

const char* UartChipText(UartChip chip) {
    for (const auto& entry : kChipTexts) {
        if (entry.chip == chip) return entry.text;
    }
    return " -";
}

}  // namespace lg
