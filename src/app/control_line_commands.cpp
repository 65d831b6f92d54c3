// DTR and RTS under the user's hand: the system menu's "Raise/Drop" items, checked while their
// line is up, and a click with Ctrl held on the DTR or RTS lamp of the two modem layouts. A plain
// click on a lamp still drags the window, so a line never changes by accident. Dropping DTR
// while carrier is present ends the call and is asked first.
#include <array>
#include <string>

#include "app/monitor_window.h"
#include "display/lamp_hit_test.h"
#include "platform/port_numbers.h"
#include "platform/uart_registers.h"

namespace lg {

namespace {

constexpr const char* kCaption = "Lineglow";

struct ControlLine {
    SerialLamp lamp;
    UINT command;
    const char* menuText;
    const char* name;
    std::uint8_t mcrBit;
    std::int16_t raise;
    std::int16_t drop;
};

constexpr std::array<ControlLine, 2> kControlLines{{
    {kDTR, kCmdRaiseDropDtr, "Raise/Drop &DTR", "DTR", uart::kMcrDtr, SETDTR, CLRDTR},
    {kRTS, kCmdRaiseDropRts, "Raise/Drop R&TS", "RTS", uart::kMcrRts, SETRTS, CLRRTS},
}};

const ControlLine* ControlLineOf(SerialLamp lamp) {
    for (const ControlLine& line : kControlLines) {
        if (line.lamp == lamp) return &line;
    }
    return nullptr;
}

bool IsModemLayout(std::int16_t layout) { return layout == 4 || layout == 5; }

}  // namespace

void MonitorWindow::AppendControlLineItems() {
    for (const ControlLine& line : kControlLines) {
        p_.windowing.AppendMenu(shared_.state.systemMenu, MF_STRING, line.command, line.menuText);
    }
}

std::uint8_t MonitorWindow::ReadModemControl() {
    const MonitorState& st = shared_.state;
    const std::uint16_t base = st.ComBaseTable[static_cast<std::size_t>(st.PortNumber - 1)];
    return p_.hardware.inp(static_cast<std::uint16_t>(base + uart::kMcr));
}

// Before the menu opens: the items show whether their line is up, and they and the history are
// greyed where the watched port has no modem lines.
void MonitorWindow::OnInitMenu(HMENU menu) {
    const MonitorState& st = shared_.state;
    if (menu != st.systemMenu) return;
    const bool serial = IsComPortNumber(st.PortNumber);
    const std::uint8_t mcr = serial ? ReadModemControl() : 0;
    p_.windowing.EnableMenuItem(menu, kCmdHistory, serial ? MF_ENABLED : MF_GRAYED);
    for (const ControlLine& line : kControlLines) {
        p_.windowing.EnableMenuItem(menu, line.command, serial ? MF_ENABLED : MF_GRAYED);
        p_.windowing.CheckMenuItem(menu, line.command,
                                   serial && (mcr & line.mcrBit) ? MF_CHECKED : MF_UNCHECKED);
    }
}

void MonitorWindow::ToggleControlLine(SerialLamp lamp) {
    MonitorState& st = shared_.state;
    const ControlLine* line = ControlLineOf(lamp);
    if (!line || !IsComPortNumber(st.PortNumber)) return;
    const std::int16_t id = static_cast<std::int16_t>(st.PortNumber - 1);
    const bool up = (ReadModemControl() & line->mcrBit) != 0;
    if (lamp == kDTR && up && shared_.lamps.serial[kDCD] &&
        p_.windowing.MessageBox(window_, "Dropping DTR ends the call. Go on?", kCaption,
                                MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    if (p_.comm.EscapeCommFunction(id, up ? line->drop : line->raise) < 0) {
        const std::string port = "COM" + std::to_string(st.PortNumber);
        std::string text = std::string("Lineglow could not ") + (up ? "drop " : "raise ") +
                           line->name + " of " + port;
        const std::string reason = p_.comm.ModemControlError(id);
        text += reason.empty() ? "." : ": " + reason + ".";
        p_.windowing.MessageBox(window_, text, kCaption, MB_ICONSTOP);
        return;
    }
    // The lamps of the modem layouts, and the history, have the line as it is now, not at the
    // next sample.
    if (IsModemLayout(shared_.settings.NewOrientation)) {
        const std::uint8_t mcr = ReadModemControl();
        shared_.lamps.fresh.set(kDTR, (mcr & uart::kMcrDtr) != 0);
        shared_.lamps.fresh.set(kRTS, (mcr & uart::kMcrRts) != 0);
        PaintLampsNow();
    }
    RecordHistory(true);
}

// The DTR or RTS lamp under a client point, while it can be clicked: a serial port watched in a
// modem layout.
std::optional<SerialLamp> MonitorWindow::ControlLampAt(Point client) {
    const PortSettings& ps = shared_.settings;
    if (!IsComPortNumber(shared_.state.PortNumber) || !IsModemLayout(ps.NewOrientation)) {
        return std::nullopt;
    }
    const Rect area = p_.windowing.GetClientRect(window_);
    std::optional<SerialLamp> lamp = SerialLampAt(ps.NewOrientation, client, area.right);
    if (!lamp || !ControlLineOf(*lamp)) return std::nullopt;
    return lamp;
}

// The panel is dragged by any point (HTCAPTION), except the DTR and RTS lamps while Ctrl is
// held: there the press reaches the client area as a click.
LRESULT MonitorWindow::OnHitTest(WPARAM wParam, LPARAM lParam) {
    const LRESULT hit = p_.windowing.DefWindowProc(window_, WM_NCHITTEST, wParam, lParam);
    if (hit != HTCLIENT) return hit;
    if (p_.windowing.GetKeyState(VK_CONTROL) >= 0) return HTCAPTION;
    const Rect frame = p_.windowing.GetWindowRect(window_);
    const Rect area = p_.windowing.GetClientRect(window_);
    const int left = frame.left + p_.windowing.GetSystemMetrics(SM_CXBORDER);
    const int top = frame.bottom - p_.windowing.GetSystemMetrics(SM_CYBORDER) - area.bottom;
    const auto screen = static_cast<std::uint32_t>(lParam);
    const Point client{static_cast<std::int16_t>(screen & 0xFFFF) - left,
                       static_cast<std::int16_t>(screen >> 16) - top};
    return ControlLampAt(client) ? HTCLIENT : HTCAPTION;
}

namespace {
Point ClientPointOf(LPARAM lParam) {
    const auto packed = static_cast<std::uint32_t>(lParam);
    return Point{static_cast<std::int16_t>(packed & 0xFFFF), static_cast<std::int16_t>(packed >> 16)};
}
}  // namespace

void MonitorWindow::OnLeftButtonDown(WPARAM keys, LPARAM clientPoint) {
    pressedLamp_.reset();
    if (keys & MK_CONTROL) pressedLamp_ = ControlLampAt(ClientPointOf(clientPoint));
}

// A click: pressed and let go on the same lamp, Ctrl held all the while.
void MonitorWindow::OnLeftButtonUp(WPARAM keys, LPARAM clientPoint) {
    const std::optional<SerialLamp> pressed = pressedLamp_;
    pressedLamp_.reset();
    if (!pressed || !(keys & MK_CONTROL)) return;
    if (ControlLampAt(ClientPointOf(clientPoint)) == pressed) ToggleControlLine(*pressed);
}

}  // namespace lg
