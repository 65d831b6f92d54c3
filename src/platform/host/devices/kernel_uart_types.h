// The UART types of the kernel's 8250 driver family (PORT_* of serial_core.h), as sysfs `type`
// and TIOCGSERIAL report them: their names, and the chip of the classic line whose registers
// answer the way each type's do.
#pragma once

#include <optional>
#include <string>

namespace lg::host {

enum class UartKind {
    Absent,        // nothing at the address: every register reads all ones
    Unidentified,  // a tty without 8250 registers (USB adapter, pty): lines only
    Uart8250,
    Uart16450,
    Uart16550,
    Uart16550A,
};

// "unknown" for 0, "16550A" for 4, "16C950" for 10, ...; "type 99" for a type not listed.
std::string KernelUartTypeName(int type);

// The nearest classic chip of an 8250-family type; nothing for 0 (no UART found) and for types
// without 8250 registers.
std::optional<UartKind> ClassicChipOfKernelType(int type);

}  // namespace lg::host
