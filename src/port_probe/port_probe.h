// Testing whether a port is there: open it through the comm driver and close it again.
#pragma once

#include <string>

#include "monitor/monitor_state.h"
#include "platform/comm_api.h"
#include "platform/hardware.h"

namespace lg {

// "COM1".."COM4" for 1-4, "LPT1".."LPT3" for 129-131.
std::string PortName(std::int16_t portNumber);

// Results of OpenComm that mean the port is not there.
inline bool PortIsAbsent(std::int16_t openResult) {
    return openResult == IE_HARDWARE || openResult == IE_BADID;
}

// Opens and closes the port (queues 1 and 1); a handle is used for GetCommState into the
// program's one DCB (state.dcb) first. Returns the OpenComm result.
std::int16_t OpenAndClose(CommApi& comm, MonitorState& state, std::int16_t portNumber);

// The watched serial port's line settings, when what dcb holds was not read from it (the port
// test got no handle: another program holds the port): read with its device number, as the
// samples read them.
void ReadWatchedLineSettings(CommApi& comm, MonitorState& state);

// Sets the port's PortAvailable flag from OpenAndClose; a parallel port that is there gets its
// base address from the BIOS data area.
bool ProbePort(CommApi& comm, Hardware& hardware, MonitorState& state, std::int16_t portNumber);

// LptBaseTable entry of LPTn from the BIOS data area (segment 0x40, offset 8 + 2 (n - 1)).
void FillLptBase(Hardware& hardware, MonitorState& state, std::int16_t portNumber);

}  // namespace lg
