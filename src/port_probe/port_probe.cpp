#include "port_probe/port_probe.h"

#include "platform/port_numbers.h"

namespace lg {

std::string PortName(std::int16_t portNumber) {
    if (portNumber > kLptNumberBase) return "LPT" + std::to_string(portNumber - kLptNumberBase);
    return "COM" + std::to_string(portNumber);
}

std::int16_t OpenAndClose(CommApi& comm, MonitorState& state, std::int16_t portNumber) {
    std::int16_t handle = comm.OpenComm(PortName(portNumber), 1, 1);
    if (handle >= 0) {
        if (comm.GetCommState(handle, state.dcb) == 0) state.dcbPort = portNumber;
        comm.CloseComm(handle);
    }
    return handle;
}

void ReadWatchedLineSettings(CommApi& comm, MonitorState& state) {
    if (!IsComPortNumber(state.PortNumber) || state.dcbPort == state.PortNumber) return;
    if (comm.GetCommState(static_cast<std::int16_t>(state.PortNumber - 1), state.dcb) == 0)
        state.dcbPort = state.PortNumber;
}

void FillLptBase(Hardware& hardware, MonitorState& state, std::int16_t portNumber) {
    if (!IsLptPortNumber(portNumber)) return;
    const int n = portNumber - kLptNumberBase;
    state.LptBaseTable[static_cast<std::size_t>(n - 1)] =
        hardware.BiosDataWord(static_cast<std::uint16_t>(kBiosLptTable + 2 * (n - 1)));
}

bool ProbePort(CommApi& comm, Hardware& hardware, MonitorState& state, std::int16_t portNumber) {
    int index = portAvailableIndex(portNumber);
    if (index < 0 || index >= kPortCount) return false;
    state.PortAvailable[static_cast<std::size_t>(index)] = false;
    std::int16_t result = OpenAndClose(comm, state, portNumber);
    bool available = !PortIsAbsent(result);
    state.PortAvailable[static_cast<std::size_t>(index)] = available;
    if (available && portNumber > kLptNumberBase) FillLptBase(hardware, state, portNumber);
    return available;
}

}  // namespace lg
