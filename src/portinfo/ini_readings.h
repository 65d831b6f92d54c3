// What SYSTEM.INI and WIN.INI say about the serial ports: [386Enh] ComIrqSharing and the
// per-port COMnBase, COMnIrq and COMnFIFO keys, [boot] comm.drv, and the WIN.INI [ports]
// entries. Read only; every value is cut to 49 characters as the profile functions cut it.
#pragma once

#include <optional>
#include <string>

#include "platform/profile.h"
#include "platform/system.h"

namespace lg {

// The Windows directory followed by "/SYSTEM.INI".
std::string SystemIniPath(System& system);

// "No" when absent.
std::string ReadComIrqSharing(Profile& profile, const std::string& systemIni);
// The communications driver's module name; empty when absent.
std::string ReadCommDriverName(Profile& profile, const std::string& systemIni);

struct PortIniEntries {
    std::optional<std::string> base;  // COMnBase as written; nothing when not set ("X...")
    std::string irq;                  // COMnIrq as written; " - " when absent
    std::string fifo;                 // COMnFIFO through NormaliseFifoValue
    std::string ports;                // the WIN.INI [ports] entry "COMn:"; empty when absent
};

// n = 1 to 4.
PortIniEntries ReadPortIniEntries(Profile& profile, const std::string& systemIni, int n);

}  // namespace lg
