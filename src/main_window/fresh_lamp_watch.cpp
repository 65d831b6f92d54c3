#include "main_window/fresh_lamp_watch.h"

#include "platform/port_numbers.h"
#include "platform/uart_registers.h"

namespace lg {

FreshLampWatch::FreshLampWatch(WindowContext& window) : w_(window), p_(window.p) {}

void FreshLampWatch::FollowAtSample() {
    SharedRecord& shared = w_.shared;
    // A lamp lit or put out between the samples that the sample sees otherwise: the panel is
    // painted again, even when the sample itself changed nothing.
    if (shared.lamps.shown().serial != shared.lamps.serial) {
        p_.windowing.InvalidateRect(w_.window, false);
    }
    shared.lamps.fresh.clear();
    if (IsComPortNumber(shared.state.PortNumber)) {
        p_.comm.WatchCommLines(static_cast<std::int16_t>(shared.state.PortNumber - 1), w_.window);
    }
}

void FreshLampWatch::End() {
    const std::int16_t port = w_.shared.state.PortNumber;
    if (IsComPortNumber(port)) p_.comm.WatchCommLines(static_cast<std::int16_t>(port - 1), 0);
}

void FreshLampWatch::OnCommLines(WPARAM id, LPARAM report) {
    SharedRecord& shared = w_.shared;
    const MonitorState& st = shared.state;
    if (!IsComPortNumber(st.PortNumber) || id != static_cast<WPARAM>(st.PortNumber - 1)) return;
    // Without sampling the lamps do not follow the port; no sample would take them over.
    if (shared.settings.TimerInterval <= 0) {
        End();
        return;
    }
    // A device that cannot tell its lines (a pty) still tells of its traffic.
    const bool linesKnown = st.portCondition == PortCondition::Ok;
    if (!linesKnown && st.portCondition != PortCondition::LinesUnknown) return;
    const auto lines = static_cast<std::uint8_t>(report & 0xFF);
    const auto traffic = static_cast<LPARAM>((report >> kCommLinesTrafficShift) & 0xFF);
    const LampState before = shared.lamps.shown();
    FreshLamps& fresh = shared.lamps.fresh;
    if (linesKnown) {
        fresh.set(kCTS, lines & uart::kMsrCts);
        fresh.set(kDSR, lines & uart::kMsrDsr);
        fresh.set(kDCD, lines & uart::kMsrDcd);
        fresh.set(kRI, lines & uart::kMsrRi);
    }
    if (traffic & CN_RECEIVE) fresh.set(kRD, true);
    if (traffic & CN_TRANSMIT) fresh.set(kTD, true);
    if (shared.lamps.shown().serial != before.serial) PaintNow();
}

void FreshLampWatch::YieldTrafficLamps() {
    w_.shared.lamps.fresh.forget(kTD);
    w_.shared.lamps.fresh.forget(kRD);
}

void FreshLampWatch::PaintNow() {
    p_.windowing.InvalidateRect(w_.window, false);
    if (w_.shared.state.windows95) {
        p_.windowing.PostMessage(w_.window, WM_PAINT, 0, 0);
    } else {
        p_.windowing.UpdateWindow(w_.window);
    }
}

}  // namespace lg
