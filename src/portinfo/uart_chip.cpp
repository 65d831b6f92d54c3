#include "portinfo/uart_chip.h"

namespace lg {

namespace {

constexpr std::uint16_t kInterruptEnableOffset = 1;
constexpr std::uint16_t kFifoOffset = 2;  // IIR when read, FCR when written
constexpr std::uint16_t kScratchOffset = 7;
constexpr std::uint8_t kFirstPattern = 0x0F;
constexpr std::uint8_t kSecondPattern = 0x0A;
constexpr std::uint8_t kFifoEnableTrigger14 = 0xC1;
constexpr std::uint8_t kFifoStateMask = 0xC0;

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
    if (!RegisterHoldsValues(hw, static_cast<std::uint16_t>(base + kInterruptEnableOffset))) {
        return UartChip::NoUart;
    }
    if (!RegisterHoldsValues(hw, static_cast<std::uint16_t>(base + kScratchOffset))) {
        return UartChip::Uart8250;
    }
    const auto fifo = static_cast<std::uint16_t>(base + kFifoOffset);
    hw.outp(fifo, kFifoEnableTrigger14);
    return ClassifyFifo(hw.inp(fifo));
}

UartChip ClassifyFifo(std::uint8_t iir) {
    switch (iir & kFifoStateMask) {
        case 0x00:
            return UartChip::Uart16450;
        case 0xC0:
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
