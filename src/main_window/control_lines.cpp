#include "main_window/control_lines.h"

#include <array>
#include <string>

#include "display/lamp_hit_test.h"
#include "main_window/modem_control.h"
#include "main_window/system_menu_commands.h"
#include "platform/port_numbers.h"
#include "platform/uart_registers.h"

namespace lg {

namespace {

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

bool IsModemLayout(std::int16_t layout) {
    return layout == 4 || layout == 5;
}

Point ClientPointOf(LPARAM lParam) {
    const auto packed = static_cast<std::uint32_t>(lParam);
    return Point{static_cast<std::int16_t>(packed & 0xFFFF),
                 static_cast<std::int16_t>(packed >> 16)};
}

}  // namespace

ControlLines::ControlLines(WindowContext& window, FreshLampWatch& fresh,
                           WatchedPortHistory& history)
    : w_(window), p_(window.p), fresh_(fresh), history_(history) {}

void ControlLines::AppendMenuItems() {
    for (const ControlLine& line : kControlLines) {
        p_.windowing.AppendMenu(w_.shared.state.systemMenu, MF_STRING, line.command, line.menuText);
    }
}

void ControlLines::OnInitMenu(HMENU menu) {
    const MonitorState& st = w_.shared.state;
    if (menu != st.systemMenu) return;
    const bool serial = IsComPortNumber(st.PortNumber);
    const std::uint8_t mcr = serial ? ReadModemControl(p_.hardware, st) : 0;
    p_.windowing.EnableMenuItem(menu, kCmdHistory, serial ? MF_ENABLED : MF_GRAYED);
    for (const ControlLine& line : kControlLines) {
        p_.windowing.EnableMenuItem(menu, line.command, serial ? MF_ENABLED : MF_GRAYED);
        p_.windowing.CheckMenuItem(menu, line.command,
                                   serial && (mcr & line.mcrBit) ? MF_CHECKED : MF_UNCHECKED);
    }
}

void ControlLines::Toggle(SerialLamp lamp) {
    SharedRecord& shared = w_.shared;
    const MonitorState& st = shared.state;
    const ControlLine* line = ControlLineOf(lamp);
    if (!line || !IsComPortNumber(st.PortNumber)) return;
    const std::int16_t id = static_cast<std::int16_t>(st.PortNumber - 1);
    const bool up = (ReadModemControl(p_.hardware, st) & line->mcrBit) != 0;
    if (lamp == kDTR && up && shared.lamps.serial[kDCD] &&
        p_.windowing.MessageBox(w_.window, "Dropping DTR ends the call. Go on?", kWindowCaption,
                                MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return;
    }
    if (p_.comm.EscapeCommFunction(id, up ? line->drop : line->raise) < 0) {
        const std::string port = "COM" + std::to_string(st.PortNumber);
        std::string text = std::string("Lineglow could not ") + (up ? "drop " : "raise ") +
                           line->name + " of " + port;
        const std::string reason = p_.comm.ModemControlError(id);
        text += reason.empty() ? "." : ": " + reason + ".";
        p_.windowing.MessageBox(w_.window, text, kWindowCaption, MB_ICONSTOP);
        return;
    }
    // The lamps of the modem layouts, and the history, have the line as it is now, not at the
    // next sample.
    if (IsModemLayout(shared.settings.NewOrientation)) {
        const std::uint8_t mcr = ReadModemControl(p_.hardware, st);
        shared.lamps.fresh.set(kDTR, (mcr & uart::kMcrDtr) != 0);
        shared.lamps.fresh.set(kRTS, (mcr & uart::kMcrRts) != 0);
        fresh_.PaintNow();
    }
    history_.Record(true);
}

// The DTR or RTS lamp under a client point, while it can be clicked: a serial port watched in a
// modem layout.
std::optional<SerialLamp> ControlLines::LampAt(Point client) {
    const PortSettings& ps = w_.shared.settings;
    if (!IsComPortNumber(w_.shared.state.PortNumber) || !IsModemLayout(ps.NewOrientation)) {
        return std::nullopt;
    }
    const Rect area = p_.windowing.GetClientRect(w_.window);
    std::optional<SerialLamp> lamp = SerialLampAt(ps.NewOrientation, client, area.right);
    if (!lamp || !ControlLineOf(*lamp)) return std::nullopt;
    return lamp;
}

LRESULT ControlLines::OnHitTest(WPARAM wParam, LPARAM lParam) {
    const HWND window = w_.window;
    const LRESULT hit = p_.windowing.DefWindowProc(window, WM_NCHITTEST, wParam, lParam);
    if (hit != HTCLIENT) return hit;
    if (p_.windowing.GetKeyState(VK_CONTROL) >= 0) return HTCAPTION;
    const Rect frame = p_.windowing.GetWindowRect(window);
    const Rect area = p_.windowing.GetClientRect(window);
    const int left = frame.left + p_.windowing.GetSystemMetrics(SM_CXBORDER);
    const int top = frame.bottom - p_.windowing.GetSystemMetrics(SM_CYBORDER) - area.bottom;
    const auto screen = static_cast<std::uint32_t>(lParam);
    const Point client{static_cast<std::int16_t>(screen & 0xFFFF) - left,
                       static_cast<std::int16_t>(screen >> 16) - top};
    return LampAt(client) ? HTCLIENT : HTCAPTION;
}

void ControlLines::OnLeftButtonDown(WPARAM keys, LPARAM clientPoint) {
    pressedLamp_.reset();
    if (keys & MK_CONTROL) pressedLamp_ = LampAt(ClientPointOf(clientPoint));
}

void ControlLines::OnLeftButtonUp(WPARAM keys, LPARAM clientPoint) {
    const std::optional<SerialLamp> pressed = pressedLamp_;
    pressedLamp_.reset();
    if (!pressed || !(keys & MK_CONTROL)) return;
    if (LampAt(ClientPointOf(clientPoint)) == pressed) Toggle(*pressed);
}

}  // namespace lg
