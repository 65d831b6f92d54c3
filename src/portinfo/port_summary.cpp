#include "portinfo/port_summary.h"

#include "platform/port_numbers.h"
#include "portinfo/bios_counts.h"
#include "portinfo/com_port_probe.h"
#include "portinfo/dos_version.h"
#include "portinfo/ini_readings.h"
#include "portinfo/module_version.h"
#include "portinfo/summary_columns.h"
#include "portinfo/uart_chip.h"

namespace lg {

namespace {

std::string valueText(const std::string& value) {
    return ": " + value;
}

// The driver SYSTEM.INI names, else the one the system says serves the watched port (or the
// first serial port when no serial port is watched).
std::string commDriverText(SummarySources& s, const std::string& systemIni,
                           std::int16_t portNumber) {
    std::string name = ReadCommDriverName(s.profile, systemIni);
    if (name.empty())
        name = s.system.CommDriverModule(IsComPortNumber(portNumber) ? portNumber : 1);
    std::string text = valueText(name);
    if (auto version = ReadModuleVersion(s.system, name, "FileVersion")) {
        text += "  ver. " + *version;
    }
    return text;
}

}  // namespace

std::string WatchedPortText(std::int16_t portNumber) {
    if (portNumber >= kLptNumberBase) return ": LPT" + std::to_string(portNumber - kLptNumberBase);
    return ": COM" + std::to_string(portNumber);
}

std::vector<SummaryField> GatherPortSummary(SummarySources s, const MonitorState& state,
                                            TextPitch pitch) {
    std::vector<SummaryField> fields;
    auto set = [&fields](int id, std::string text) { fields.push_back({id, std::move(text)}); };

    const std::string systemIni = SystemIniPath(s.system);
    set(kSummaryWatchedPort, WatchedPortText(state.PortNumber));
    set(kSummaryIrqSharing, valueText(ReadComIrqSharing(s.profile, systemIni)));
    set(kSummaryCommDriver, commDriverText(s, systemIni, state.PortNumber));
    const int serialCount = SerialPortCount(s.hardware.BiosDataWord(kBiosEquipmentWord));
    set(kSummarySerialCount, valueText(std::to_string(serialCount)));
    set(kSummaryParallelCount, valueText(std::to_string(ParallelPortCount(s.hardware))));
    if (const std::optional<SystemDescription> described = s.system.DescribeSystem()) {
        set(kSummaryDosVersion, valueText(described->kernelRelease));
        set(kSummaryWindowsVersion, valueText(described->distribution));
    } else {
        set(kSummaryDosVersion, valueText(DosVersionText(s.hardware.GetDosVersion())));
        if (auto windows = ReadModuleVersion(s.system, "user.exe", "ProductVersion")) {
            set(kSummaryWindowsVersion, valueText(*windows));
        }
    }

    DCB dcbBuffer;
    for (int n = 1; n <= kComPortCount; ++n) {
        const PortProbe probe = ProbeComPort(s.comm, s.hardware, state, dcbBuffer, n);
        std::optional<UartChip> chip;
        if (probe.biosBase != 0) chip = DetectUartChip(s.hardware, probe.biosBase);
        const PortIniEntries entries = ReadPortIniEntries(s.profile, systemIni, n);
        const std::uint16_t monitorBase = state.ComBaseTable[static_cast<std::size_t>(n - 1)];
        set(kSummaryPortColumn + n - 1, PortColumnText(n, probe, serialCount, monitorBase, chip));
        set(kSummaryLineColumn + n - 1, LineColumnText(n, probe, pitch));
        set(kSummarySettingsColumn + n - 1, SettingsColumnText(probe));
        set(kSummaryIniColumn + n - 1, IniColumnText(entries));
        set(kSummaryBaudColumn + n - 1, BaudColumnText(entries));
    }
    return fields;
}

}  // namespace lg
