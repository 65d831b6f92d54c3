#include "main_window/watched_port_history.h"

#include "history/history_lines.h"
#include "main_window/modem_control.h"
#include "platform/port_numbers.h"
#include "platform/uart_registers.h"

namespace lg {

namespace {
bool IsModemLayout(std::int16_t layout) {
    return layout == 4 || layout == 5;
}

std::uint8_t ControlBitsOf(bool dtr, bool rts) {
    return static_cast<std::uint8_t>((dtr ? kHistoryDtr : 0) | (rts ? kHistoryRts : 0));
}
}  // namespace

WatchedPortHistory::WatchedPortHistory(WindowContext& window, CallLog& log)
    : w_(window), p_(window.p), log_(log), history_(window.p.clock, window.p.files) {}

void WatchedPortHistory::Restart() {
    const std::int16_t port = w_.shared.state.PortNumber;
    if (IsComPortNumber(port)) {
        history_.Restart("COM" + std::to_string(port));
    } else if (port > kLptNumberBase) {
        const std::string name = "LPT" + std::to_string(port - kLptNumberBase);
        history_.Restart(name, name +
                                   " is a parallel port: the history keeps the lines of "
                                   "serial ports");
    } else {
        history_.Restart({}, "No port is watched");
    }
    history_.SetCallLogs(log_.ringLogPath(), log_.connectionLogPath());
    controlLines_ = 0;
    if (p_.history) p_.history->Attach(&history_);
}

void WatchedPortHistory::Leave() {
    if (!p_.history) return;
    p_.history->Hide();
    p_.history->Attach(nullptr);
}

void WatchedPortHistory::Open() {
    if (!p_.history) return;
    p_.history->Attach(&history_);
    p_.history->Show();
}

void WatchedPortHistory::Record(bool readControlLines) {
    const MonitorState& st = w_.shared.state;
    if (!IsComPortNumber(st.PortNumber)) return;
    // A port that answers but cannot tell its lines still carries traffic.
    const bool linesUnknown = st.portCondition == PortCondition::LinesUnknown;
    if (st.portCondition != PortCondition::Ok && !linesUnknown) return;
    const LampState shown = w_.shared.lamps.shown();
    const auto& lamp = shown.serial;
    const bool modemLayout = IsModemLayout(w_.shared.settings.NewOrientation);
    if (readControlLines && !modemLayout && !linesUnknown) {
        const std::uint8_t mcr = ReadModemControl(p_.hardware, st);
        controlLines_ = ControlBitsOf(mcr & uart::kMcrDtr, mcr & uart::kMcrRts);
    }
    auto lines = [&] {
        if (linesUnknown) return kHistoryLinesUnknown;
        std::uint8_t bits = (lamp[kCTS] ? kHistoryCts : 0) | (lamp[kDSR] ? kHistoryDsr : 0) |
                            (lamp[kDCD] ? kHistoryDcd : 0) | (lamp[kRI] ? kHistoryRi : 0);
        bits |= modemLayout ? ControlBitsOf(lamp[kDTR], lamp[kRTS]) : controlLines_;
        return static_cast<std::uint8_t>(bits);
    };
    if (!history_.Sample(lines())) return;
    // A new second: what is read once a second.
    const std::int16_t id = static_cast<std::int16_t>(st.PortNumber - 1);
    if (!modemLayout && !linesUnknown) {
        const std::uint8_t before = controlLines_;
        const std::uint8_t mcr = ReadModemControl(p_.hardware, st);
        controlLines_ = ControlBitsOf(mcr & uart::kMcrDtr, mcr & uart::kMcrRts);
        if (controlLines_ != before) history_.Sample(lines());
    }
    if (std::optional<CommTotals> totals = p_.comm.GetCommTotals(id)) history_.Totals(*totals);
    if (p_.history && p_.history->IsShown()) p_.history->Changed();
}

}  // namespace lg
