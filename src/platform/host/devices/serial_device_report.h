// The machine's serial devices as text for the user: for each device its names, what the
// kernel found (UART type, I/O port or memory base, IRQ, driver; USB identity), its stable name,
// and whether it is free, locked or open in a program. Serial-core ports where the kernel found
// no UART and that have no address are named in one line at the end.
#pragma once

#include <map>
#include <string>

#include "platform/host/devices/serial_devices.h"

namespace lg::host {

// A serial-core port where the kernel found no UART and that has no address (the spare
// ttyS4-ttyS31 of most PCs): no device stands behind it.
bool IsSpareSerialPort(const SerialDevice& device);
// What the kernel found: "UART 16550A at I/O port 0x3F8, IRQ 4", "USB 0403:6001 serial A12345
// (FTDI FT232R USB UART), no UART registers".
std::string SerialDeviceHardware(const SerialDevice& device);
// Who has it: "free", or "system console", its lock and the programs that hold it open,
// separated by "; ".
std::string SerialDeviceUse(const SerialDevice& device);

// portOfDevice: the port (COM1, LPT2, ...) that each kernel name is mapped to, shown beside it.
std::string SerialDeviceReport(const SerialDeviceList& list,
                               const std::map<std::string, std::string>& portOfDevice);

}  // namespace lg::host
