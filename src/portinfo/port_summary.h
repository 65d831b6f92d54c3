// Everything the Comm Port Summary shows, gathered afresh on each call: the watched port, the
// system rows (IRQ sharing, communications driver, BIOS port counts, DOS and Windows versions,
// or the kernel release and the distribution of a system that describes itself)
// and the four texts of COM1 to COM4 each, as the texts of the dialog's value fields in the
// order they are filled. The dialog and the text summary both show this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "monitor/monitor_state.h"
#include "platform/comm_api.h"
#include "platform/hardware.h"
#include "platform/profile.h"
#include "platform/system.h"
#include "portinfo/summary_columns.h"

namespace lg {

// Value fields of the summary dialog.
constexpr int kSummaryWatchedPort = 201;
constexpr int kSummaryIrqSharing = 202;
constexpr int kSummaryCommDriver = 203;
constexpr int kSummarySerialCount = 204;
// The versions: DOS and Windows, or the kernel release and the distribution of a system that
// describes itself (System::DescribeSystem).
constexpr int kSummaryDosVersion = 205;
constexpr int kSummaryWindowsVersion = 206;
constexpr int kSummaryParallelCount = 207;
// Row fields: the id of COMn's field is the column's first id + n - 1.
constexpr int kSummaryPortColumn = 101;
constexpr int kSummaryLineColumn = 111;
constexpr int kSummarySettingsColumn = 121;
constexpr int kSummaryIniColumn = 131;
constexpr int kSummaryBaudColumn = 141;

// What the summary reads: the communications driver, the UART registers and the BIOS data
// area, the versions and modules of the system, SYSTEM.INI and WIN.INI.
struct SummarySources {
    CommApi& comm;
    Hardware& hardware;
    System& system;
    Profile& profile;
};

struct SummaryField {
    int id = 0;
    std::string text;
};

// ": COM2" for PortNumber 2, ": LPT1" for 129; ": COM0" while no port is watched (as the
// caption says "COM 0").
std::string WatchedPortText(std::int16_t portNumber);

// Probes every port and reads every setting once, in the order of the dialog's fill: 201, 202,
// 203, 204, 207, 205, 206 (on DOS and Windows only when the Windows version is found), then for
// COM1 to COM4 the port, line, settings, initialisation-file and baud fields. Uses state's
// PortNumber, automatic port check and COM base table; the line settings go through a DCB of
// the summary's own, so that the monitor's DCB keeps the watched port's settings. The blanks of
// the rows are laid out for the dialog's font, or for a fixed-width one (the printed summary).
std::vector<SummaryField> GatherPortSummary(SummarySources sources, const MonitorState& state,
                                            TextPitch pitch = TextPitch::Proportional);

}  // namespace lg
