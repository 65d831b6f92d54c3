// The comm driver's answers for a COM port on the network (SYSTEM.INI [Devices]
// COMn=rfc2217://HOST:PORT): the server's reports as the program's calls read them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/comm.h"
#include "platform/host/network/rfc2217/network_port.h"

namespace lg::host {

// The DCB from the server's line settings; IE_NOPEN while the server has not told its rate.
std::int16_t NetworkCommState(rfc2217::NetworkPort& port, std::int16_t id, DCB& dcb);
// TIOCM_* bits of the modem lines, DTR and RTS; nothing while the lines are unknown.
std::optional<int> NetworkLines(const rfc2217::NetworkPort& port);
// The modem status register of the lines (0 while they are unknown).
std::uint8_t NetworkModemStatus(const rfc2217::NetworkPort& port);
// ReadComm and WriteComm: -1 while the server is down.
std::int16_t NetworkRead(rfc2217::NetworkPort& port, std::uint8_t* buffer, std::int16_t size);
std::int16_t NetworkWrite(rfc2217::NetworkPort& port, const std::uint8_t* buffer,
                          std::int16_t size);
// SETDTR, CLRDTR, SETRTS and CLRRTS through SET-CONTROL: 0 when sent, -1 otherwise (the
// server offers no port control, or another function).
std::int32_t NetworkEscape(rfc2217::NetworkPort& port, std::int16_t function);

}  // namespace lg::host
