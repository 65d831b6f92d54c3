// What is known of one serial port after probing it: its BIOS base address, the IRQ its
// communications driver reports, and, with the automatic port check on, whether it is there,
// its modem-status lines and its line settings.
#pragma once

#include <cstdint>

#include "monitor/monitor_state.h"
#include "platform/comm_api.h"
#include "platform/hardware.h"

namespace lg {

constexpr std::int16_t kIrqNotReported = -99;

struct PortProbe {
    bool present = false;
    bool cts = false;
    bool ri = false;
    bool dcd = false;
    bool dsr = false;
    // Line settings of the device control block; meaningful only while present.
    std::uint8_t dataBits = 0;
    std::uint8_t parity = 0;
    std::uint8_t stopBits = 0;
    std::uint32_t baudField = 0;         // DCB::BaudRate: bits per second or a CBR_ index
    std::uint16_t biosBase = 0;          // 0 when the BIOS has none
    std::int16_t irq = kIrqNotReported;  // kIrqNotReported when the driver answers negative
};

// n = 1 to 4. Opens the port (queues 1 and 1) only while state.autoPortCheck is on; the modem
// lines are read from the driver's modem-status copy where some program holds the port, else
// from the UART at the monitor's base address (state.ComBaseTable), RI always from the UART.
// The line settings go through dcbBuffer, which a failed GetCommState leaves as it was: one
// buffer serves the ports in turn.
PortProbe ProbeComPort(CommApi& comm, Hardware& hardware, const MonitorState& state, DCB& dcbBuffer,
                       int n);

}  // namespace lg
