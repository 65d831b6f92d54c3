// What the registers of an 8250-family UART answer in the register view, when the program
// reads a port that Linux drives: the modem status and control registers follow the real lines
// (TIOCMGET), and the registers that chip detection tests (IER, FCR/IIR, SCR) answer as the
// UART type the kernel detected would. Writes are kept here and never reach the hardware.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/host/devices/kernel_uart_types.h"

namespace lg::host {

// The kernel's PORT_* type. inSysfs: the port belongs to the serial core, where type 0 means
// that no UART answered at its base.
UartKind UartKindOfKernelType(int type, bool inSysfs);

// The MSR state bits (uart::kMsrStateMask) and the MCR's DTR and RTS bits of TIOCM_* lines.
std::uint8_t ModemStatusOfLines(int lines);
std::uint8_t ModemControlOfLines(int lines);

class UartRegisterView {
  public:
    void setKind(UartKind kind) { kind_ = kind; }
    UartKind kind() const { return kind_; }

    // lines: TIOCM_* bits of the device, nothing when they cannot be read (all lines off).
    std::uint8_t read(int offset, std::optional<int> lines);
    void write(int offset, std::uint8_t value);

  private:
    std::uint8_t modemStatus(std::optional<int> lines);

    UartKind kind_ = UartKind::Unidentified;
    std::uint8_t ier_ = 0x00;
    std::uint8_t fcr_ = 0x00;
    std::uint8_t lcr_ = 0x03;
    std::uint8_t scr_ = 0x00;
    std::uint8_t lastStatus_ = 0x00;
    bool statusRead_ = false;
};

}  // namespace lg::host
