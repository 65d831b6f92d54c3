// Lamps within a display frame of a line change: the driver's line watch reports a change of
// CTS, DSR, DCD or RI, and the first byte of each burst of traffic, as it happens; the lamps show
// it and are painted at once. The sampling tick keeps its own schedule for everything else (logs,
// sounds, rates, captures, automatic exit) and, at its next sample, takes the lamps over again.
#include "app/monitor_window.h"
#include "platform/port_numbers.h"
#include "platform/uart_registers.h"

namespace lg {

// At every sample: the lamps have the port as it is now, and the watch is armed for the first
// byte of the next burst.
void MonitorWindow::FollowLinesAtSample() {
    MonitorState& st = shared_.state;
    // A lamp lit or put out between the samples that the sample sees otherwise: the panel is
    // painted again, even when the sample itself changed nothing.
    if (shared_.lamps.shown().serial != shared_.lamps.serial) {
        p_.windowing.InvalidateRect(window_, false);
    }
    shared_.lamps.fresh.clear();
    if (IsComPortNumber(st.PortNumber)) {
        p_.comm.WatchCommLines(static_cast<std::int16_t>(st.PortNumber - 1), window_);
    }
}

void MonitorWindow::EndLineWatch() {
    const std::int16_t port = shared_.state.PortNumber;
    if (IsComPortNumber(port)) p_.comm.WatchCommLines(static_cast<std::int16_t>(port - 1), 0);
}

void MonitorWindow::OnCommLines(WPARAM id, LPARAM report) {
    MonitorState& st = shared_.state;
    if (!IsComPortNumber(st.PortNumber) || id != static_cast<WPARAM>(st.PortNumber - 1)) return;
    // Without sampling the lamps do not follow the port; no sample would take them over.
    if (shared_.settings.TimerInterval <= 0) {
        EndLineWatch();
        return;
    }
    // A device that cannot tell its lines (a pty) still tells of its traffic.
    const bool linesKnown = st.portCondition == PortCondition::Ok;
    if (!linesKnown && st.portCondition != PortCondition::LinesUnknown) return;
    const auto lines = static_cast<std::uint8_t>(report & 0xFF);
    const auto traffic = static_cast<LPARAM>((report >> kCommLinesTrafficShift) & 0xFF);
    const LampState before = shared_.lamps.shown();
    FreshLamps& fresh = shared_.lamps.fresh;
    if (linesKnown) {
        fresh.set(kCTS, lines & uart::kMsrCts);
        fresh.set(kDSR, lines & uart::kMsrDsr);
        fresh.set(kDCD, lines & uart::kMsrDcd);
        fresh.set(kRI, lines & uart::kMsrRi);
    }
    if (traffic & CN_RECEIVE) fresh.set(kRD, true);
    if (traffic & CN_TRANSMIT) fresh.set(kTD, true);
    if (shared_.lamps.shown().serial != before.serial) PaintLampsNow();
}

// The tick's own way to paint at once.
void MonitorWindow::PaintLampsNow() {
    p_.windowing.InvalidateRect(window_, false);
    if (shared_.state.windows95) {
        p_.windowing.PostMessage(window_, WM_PAINT, 0, 0);
    } else {
        p_.windowing.UpdateWindow(window_);
    }
}

}  // namespace lg
