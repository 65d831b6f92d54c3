// The five texts of one port's row in the Comm Port Summary: port and chip, IRQ and modem
// lines, line settings, the SYSTEM.INI keys with the WIN.INI framing, and the WIN.INI rate.
// The blanks in them line the values up under the column headings of the dialog. Each text is
// cut to 49 characters, the room of its field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "portinfo/com_port_probe.h"
#include "portinfo/ini_readings.h"
#include "portinfo/uart_chip.h"

namespace lg {

constexpr std::size_t kColumnTextLength = 49;

// "  1   03F8  16550A". The address is the BIOS base; where the BIOS has none but n is within
// the BIOS serial port count, the monitor's base address of the port. chip: the result of the
// chip test, made only where the BIOS has a base.
std::string PortColumnText(int n, const PortProbe& probe, int biosSerialCount,
                           std::uint16_t monitorBase, std::optional<UartChip> chip);
// How a row text is read: in the dialog's proportional font, where a digit is as wide as two
// spaces, or in a fixed-width font (the printed summary), where every character takes one place.
enum class TextPitch { Proportional, Fixed };

// "  2      3     *     -     *      *": the IRQ when above 0, then, for a present port, CTS, RI,
// DCD and DSR. The IRQ has the room of one digit and the blanks around it, a missing one the
// width of one digit in blanks; a longer IRQ takes the blanks after it down to one, then those
// before it, so that the marks stay under their headings whatever the IRQ's width.
std::string LineColumnText(int n, const PortProbe& probe,
                           TextPitch pitch = TextPitch::Proportional);
// "8  N  1    9600"; empty unless the port is present.
std::string SettingsColumnText(const PortProbe& probe);
// "  -         -       -   8 N   1": COMnBase, COMnIrq, COMnFIFO, then data bits, parity and
// stop bits of the WIN.INI entry where it has fields.
std::string IniColumnText(const PortIniEntries& entries);
// The rate of the WIN.INI entry; empty when it has no fields.
std::string BaudColumnText(const PortIniEntries& entries);

}  // namespace lg
