#include "platform/host/tty/uart_registers.h"

#include <array>
#include <utility>

#include "platform/host/tty/tty_io.h"

namespace lg::host {

namespace {
enum Register { RBR = 0, IER = 1, IIR = 2, LCR = 3, MCR = 4, LSR = 5, MSR = 6, SCR = 7 };

constexpr std::array<std::pair<int, std::uint8_t>, 4> kStatusLines{{
    {kLineCts, 0x10},
    {kLineDsr, 0x20},
    {kLineRi, 0x40},
    {kLineDcd, 0x80},
}};

constexpr std::array<std::pair<int, std::uint8_t>, 2> kControlLines{{
    {kLineDtr, 0x01},
    {kLineRts, 0x02},
}};

template <std::size_t N>
std::uint8_t bitsOf(int lines, const std::array<std::pair<int, std::uint8_t>, N>& table) {
    std::uint8_t bits = 0;
    for (const auto& [line, bit] : table) {
        if (lines & line) bits |= bit;
    }
    return bits;
}
}  // namespace

UartKind UartKindOfKernelType(int type, bool inSysfs) {
    if (type == 0) return inSysfs ? UartKind::Absent : UartKind::Unidentified;
    return ClassicChipOfKernelType(type).value_or(UartKind::Unidentified);
}

std::uint8_t ModemStatusOfLines(int lines) {
    return bitsOf(lines, kStatusLines);
}
std::uint8_t ModemControlOfLines(int lines) {
    return bitsOf(lines, kControlLines);
}

std::uint8_t UartRegisters::modemStatus(std::optional<int> lines) {
    std::uint8_t now = lines ? ModemStatusOfLines(*lines) : 0;
    std::uint8_t deltas = 0;
    if (statusRead_) {
        std::uint8_t changed = now ^ lastStatus_;
        if (changed & 0x10) deltas |= 0x01;                         // DCTS
        if (changed & 0x20) deltas |= 0x02;                         // DDSR
        if ((lastStatus_ & 0x40) && !(now & 0x40)) deltas |= 0x04;  // TERI: ring ended
        if (changed & 0x80) deltas |= 0x08;                         // DDCD
    }
    lastStatus_ = now;
    statusRead_ = true;
    return now | deltas;
}

std::uint8_t UartRegisters::read(int offset, std::optional<int> lines) {
    if (kind_ == UartKind::Absent) return 0xFF;
    switch (offset) {
        case MCR:
            return lines ? ModemControlOfLines(*lines) : 0;
        case MSR:
            return modemStatus(lines);
        default:
            break;
    }
    if (kind_ == UartKind::Unidentified) return 0xFF;
    switch (offset) {
        case RBR:
            return 0x00;
        case IER:
            return ier_;
        case IIR: {
            bool fifoOn = (fcr_ & 0x01) != 0;
            std::uint8_t fifo = !fifoOn                         ? 0x00
                                : kind_ == UartKind::Uart16550A ? 0xC0
                                : kind_ == UartKind::Uart16550  ? 0x80
                                                                : 0x00;
            return static_cast<std::uint8_t>(0x01 | fifo);  // no interrupt pending
        }
        case LCR:
            return lcr_;
        case LSR:
            return 0x60;  // transmitter empty
        case SCR:
            return kind_ == UartKind::Uart8250 ? 0xFF : scr_;
        default:
            return 0xFF;
    }
}

void UartRegisters::write(int offset, std::uint8_t value) {
    switch (offset) {
        case IER:
            ier_ = value & 0x0F;
            break;
        case IIR:
            fcr_ = value;
            break;
        case LCR:
            lcr_ = value;
            break;
        case SCR:
            scr_ = value;
            break;
        default:
            break;
    }
}

}  // namespace lg::host
