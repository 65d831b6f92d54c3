// The history of the watched port: recorded at every sample of its lines, shown by the system
// menu's "&History..." in the platform's history window, which the monitor tells once a second
// while it is open.
#include "app/monitor_window.h"
#include "history/history_lines.h"
#include "platform/port_numbers.h"
#include "platform/uart_registers.h"

namespace lg {

namespace {
bool IsModemLayout(std::int16_t layout) { return layout == 4 || layout == 5; }

std::uint8_t ControlBitsOf(bool dtr, bool rts) {
    return static_cast<std::uint8_t>((dtr ? kHistoryDtr : 0) | (rts ? kHistoryRts : 0));
}
}  // namespace

void MonitorWindow::RestartHistory() {
    const std::int16_t port = shared_.state.PortNumber;
    if (IsComPortNumber(port)) {
        history_.Restart("COM" + std::to_string(port));
    } else if (port > kLptNumberBase) {
        const std::string name = "LPT" + std::to_string(port - kLptNumberBase);
        history_.Restart(name, name + " is a parallel port: the history keeps the lines of "
                                      "serial ports");
    } else {
        history_.Restart({}, "No port is watched");
    }
    history_.SetCallLogs(log_.ringLogPath(), log_.connectionLogPath());
    historyControlLines_ = 0;
    if (p_.history) p_.history->Attach(&history_);
}

void MonitorWindow::LeaveHistory() {
    if (!p_.history) return;
    p_.history->Hide();
    p_.history->Attach(nullptr);
}

void MonitorWindow::OpenHistory() {
    if (!p_.history) return;
    p_.history->Attach(&history_);
    p_.history->Show();
}

void MonitorWindow::LinesSampled() {
    FollowLinesAtSample();
    RecordHistory(false);
}

// The lines of the lamps go into the history; DTR and RTS, which the lamps show only in the
// modem layouts, are read once a second otherwise (and at once after the user set them).
void MonitorWindow::RecordHistory(bool readControlLines) {
    const MonitorState& st = shared_.state;
    if (!IsComPortNumber(st.PortNumber)) return;
    // A port that answers but cannot tell its lines still carries traffic.
    const bool linesUnknown = st.portCondition == PortCondition::LinesUnknown;
    if (st.portCondition != PortCondition::Ok && !linesUnknown) return;
    const LampState shown = shared_.lamps.shown();
    const auto& lamp = shown.serial;
    const bool modemLayout = IsModemLayout(shared_.settings.NewOrientation);
    if (readControlLines && !modemLayout && !linesUnknown) {
        const std::uint8_t mcr = ReadModemControl();
        historyControlLines_ = ControlBitsOf(mcr & uart::kMcrDtr, mcr & uart::kMcrRts);
    }
    auto lines = [&] {
        if (linesUnknown) return kHistoryLinesUnknown;
        std::uint8_t bits = (lamp[kCTS] ? kHistoryCts : 0) | (lamp[kDSR] ? kHistoryDsr : 0) |
                            (lamp[kDCD] ? kHistoryDcd : 0) | (lamp[kRI] ? kHistoryRi : 0);
        bits |= modemLayout ? ControlBitsOf(lamp[kDTR], lamp[kRTS]) : historyControlLines_;
        return static_cast<std::uint8_t>(bits);
    };
    if (!history_.Sample(lines())) return;
    // A new second: what is read once a second.
    const std::int16_t id = static_cast<std::int16_t>(st.PortNumber - 1);
    if (!modemLayout && !linesUnknown) {
        const std::uint8_t before = historyControlLines_;
        const std::uint8_t mcr = ReadModemControl();
        historyControlLines_ = ControlBitsOf(mcr & uart::kMcrDtr, mcr & uart::kMcrRts);
        if (historyControlLines_ != before) history_.Sample(lines());
    }
    if (std::optional<CommTotals> totals = p_.comm.GetCommTotals(id)) history_.Totals(*totals);
    if (p_.history && p_.history->IsShown()) p_.history->Changed();
}

}  // namespace lg
