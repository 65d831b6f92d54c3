// The machine's serial devices as text for the user: for each device its names, what the
// kernel found (UART type, I/O port or memory base, IRQ, driver; USB identity), its stable name,
// and whether it is free, locked or open in a program. Serial-core ports where the kernel found
// no UART and that have no address are named in one line at the end.
#pragma once

#include <map>
#include <string>

#include "platform/host/serial_devices.h"

namespace lg::host {

// portOfDevice: the port (COM1, LPT2, ...) that each kernel name is mapped to, shown beside it.
std::string SerialDeviceReport(const SerialDeviceList& list,
                               const std::map<std::string, std::string>& portOfDevice);

}  // namespace lg::host
