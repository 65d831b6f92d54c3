#include "platform/host/uart_registers.h"

#include <array>
#include <utility>

#include "platform/host/tty_io.h"

namespace lg::host {

namespace {
enum Register { RBR = 0, IER = 1, IIR = 2, LCR = 3, MCR = 4, LSR = 5, MSR = 6, SCR = 7 };

// PORT_* types of the 8250 family (serial.h, serial_core.h) and the chip whose answers they
// give; other types (23, an infrared receiver, and the non-8250 UARTs from 31 on) have no such
// registers.
constexpr std::array<std::pair<int, UartKind>, 29> kKernelTypes{{
    {1, UartKind::Uart8250},     // 8250
    {2, UartKind::Uart16450},    // 16450
    {3, UartKind::Uart16550},    // 16550
    {4, UartKind::Uart16550A},   // 16550A
    {5, UartKind::Uart16450},    // Cirrus
    {6, UartKind::Uart16550A},   // 16650
    {7, UartKind::Uart16550A},   // 16650V2
    {8, UartKind::Uart16550A},   // 16750
    {9, UartKind::Uart16550A},   // Startech
    {10, UartKind::Uart16550A},  // 16C950
    {11, UartKind::Uart16550A},  // 16654
    {12, UartKind::Uart16550A},  // 16850
    {13, UartKind::Uart16550A},  // RSA
    {14, UartKind::Uart16550A},  // NS16550A
    {15, UartKind::Uart16550A},  // XScale
    {16, UartKind::Uart16550A},  // RM9000
    {17, UartKind::Uart16550A},  // Octeon
    {18, UartKind::Uart16550A},  // AR7
    {19, UartKind::Uart16550A},  // U6 16550A
    {20, UartKind::Uart16550A},  // Tegra
    {21, UartKind::Uart16550A},  // XR17D15X
    {22, UartKind::Uart16550A},  // LPC3220
    {24, UartKind::Uart16550A},  // XR17V35X
    {25, UartKind::Uart16550A},  // Broadcom TruManage
    {26, UartKind::Uart16550A},  // Altera 16550 FIFO32
    {27, UartKind::Uart16550A},  // Altera 16550 FIFO64
    {28, UartKind::Uart16550A},  // Altera 16550 FIFO128
    {29, UartKind::Uart16550A},  // RT2880
    {30, UartKind::Uart16550A},  // 16550A FSL64
}};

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
    for (const auto& [known, kind] : kKernelTypes) {
        if (known == type) return kind;
    }
    return UartKind::Unidentified;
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
