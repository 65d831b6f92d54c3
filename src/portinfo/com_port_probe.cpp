#include "portinfo/com_port_probe.h"

#include <string>

#include "platform/uart_registers.h"
#include "portinfo/bios_counts.h"

namespace lg {

namespace {

std::int16_t irqOf(std::int32_t baseIrq) {
    if (baseIrq < 0) return kIrqNotReported;
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(baseIrq) >> 16);
}

}  // namespace

PortProbe ProbeComPort(CommApi& comm, Hardware& hardware, const MonitorState& state, DCB& dcbBuffer,
                       int n) {
    const auto id = static_cast<std::int16_t>(n - 1);
    PortProbe probe;
    probe.biosBase = hardware.BiosDataWord(static_cast<std::uint16_t>(kBiosComTable + 2 * id));
    probe.irq = irqOf(comm.EscapeCommFunction(id, GETBASEIRQ));
    if (!state.autoPortCheck) return probe;

    const std::int16_t handle = comm.OpenComm("COM" + std::to_string(n), 1, 1);
    if (handle == IE_HARDWARE || handle == IE_BADID) return probe;
    probe.present = true;
    if (handle >= 0) {
        comm.GetCommState(handle, dcbBuffer);
        comm.CloseComm(handle);
    }

    const auto msrAddress =
        static_cast<std::uint16_t>(state.ComBaseTable[static_cast<std::size_t>(id)] + uart::kMsr);
    const std::uint8_t* record = comm.SetCommEventMask(id, 0);
    const std::uint8_t status = record ? record[kCommRecordMsrOffset] : hardware.inp(msrAddress);
    probe.cts = (status & uart::kMsrCts) != 0;
    probe.dsr = (status & uart::kMsrDsr) != 0;
    probe.dcd = (status & uart::kMsrDcd) != 0;
    probe.ri = (hardware.inp(msrAddress) & uart::kMsrRi) != 0;

    comm.GetCommState(id, dcbBuffer);
    probe.baudField = dcbBuffer.BaudRate;
    probe.dataBits = dcbBuffer.ByteSize;
    probe.parity = dcbBuffer.Parity;
    probe.stopBits = dcbBuffer.StopBits;
    return probe;
}

}  // namespace lg
