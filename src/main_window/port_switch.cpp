#include "main_window/port_switch.h"

#include "dialogs/device_dialog.h"
#include "main_window/system_menu_commands.h"
#include "monitor/port_condition.h"
#include "platform/port_numbers.h"
#include "port_probe/port_probe.h"
#include "settings/settings_file.h"
#include "spy/call_bytes.h"

namespace lg {

namespace {

constexpr std::int16_t kSerialPorts[] = {1, 2, 3, 4};
constexpr std::int16_t kParallelPorts[] = {129, 130, 131};

std::uint16_t MenuId(std::int16_t portNumber) {
    return static_cast<std::uint16_t>(portNumber > kLptNumberBase ? portNumber + 72
                                                                  : portNumber + 100);
}

}  // namespace

PortSwitch::PortSwitch(WindowContext& window, LampDisplay& display, FreshLampWatch& fresh,
                       MainTimers& timers, WindowFrame& frame, WatchedPortHistory& history)
    : w_(window),
      p_(window.p),
      display_(display),
      fresh_(fresh),
      timers_(timers),
      frame_(frame),
      history_(history) {}

void PortSwitch::LoadSettings() {
    const MonitorState& st = w_.shared.state;
    LoadPortSettings(p_.profile, w_.iniPath, st.PortNumber, st.CommandLinePort, st.windows95,
                     p_.windowing.GetSystemMetrics(SM_CXSCREEN),
                     p_.windowing.GetSystemMetrics(SM_CYSCREEN), w_.shared.settings);
}

void PortSwitch::SaveSettings() {
    const MonitorState& st = w_.shared.state;
    SavePortSettings(p_.profile, w_.iniPath, st.PortNumber, st.CommandLinePort, st.windows95,
                     st.windowLeft, st.windowTop, w_.shared.settings);
}

void PortSwitch::ChooseWithoutCheck() {
    MonitorState& st = w_.shared.state;
    if (st.CommandLinePort > 0) st.PortNumber = st.CommandLinePort;
    st.PortAvailable.fill(true);
    if (st.PortNumber > kLptNumberBase) FillLptBase(p_.hardware, st, st.PortNumber);
}

bool PortSwitch::ChooseWithCheck() {
    MonitorState& st = w_.shared.state;
    st.PortAvailable.fill(false);
    for (std::int16_t port : kSerialPorts) ProbePort(p_.comm, p_.hardware, st, port);
    for (std::int16_t port : kParallelPorts) ProbePort(p_.comm, p_.hardware, st, port);
    auto available = [&](std::int16_t port) {
        return (IsComPortNumber(port) || IsLptPortNumber(port)) &&
               st.PortAvailable[static_cast<std::size_t>(portAvailableIndex(port))];
    };
    if (!available(st.PortNumber)) st.PortNumber = 0;

    if (st.CommandLinePort == kNoCommandLinePort && st.PortNumber == 0) {
        for (std::int16_t port : kSerialPorts) {
            if (available(port)) {
                st.PortNumber = port;
                break;
            }
        }
        if (st.PortNumber != 0) return true;
        p_.windowing.MessageBox(w_.window,
                                "No serial ports available! Lineglow will try parallel ports.",
                                kWindowCaption, MB_ICONSTOP);
        for (std::int16_t port : kParallelPorts) {
            if (available(port)) {
                st.PortNumber = port;
                break;
            }
        }
        if (st.PortNumber == 0) {
            p_.windowing.MessageBox(w_.window, "No port available! Lineglow will not start.",
                                    kWindowCaption, MB_ICONSTOP);
        }
        // A parallel port found here becomes the port of the next start.
        return false;
    }
    if (st.CommandLinePort == kInvalidCommandLinePort ||
        (st.CommandLinePort > 0 && !available(st.CommandLinePort))) {
        p_.windowing.MessageBox(w_.window, "Port not available! Lineglow will not start.",
                                kWindowCaption, MB_ICONSTOP);
        return false;
    }
    if (st.CommandLinePort > 0) st.PortNumber = st.CommandLinePort;
    return true;
}

void PortSwitch::AppendMenuItems() {
    const MonitorState& st = w_.shared.state;
    for (std::int16_t port : kSerialPorts) {
        if (st.PortAvailable[static_cast<std::size_t>(portAvailableIndex(port))]) {
            p_.windowing.AppendMenu(st.systemMenu, MF_STRING, MenuId(port),
                                    "COM&" + std::to_string(port));
        }
    }
    for (std::int16_t port : kParallelPorts) {
        if (st.PortAvailable[static_cast<std::size_t>(portAvailableIndex(port))]) {
            p_.windowing.AppendMenu(st.systemMenu, MF_STRING,
                                    static_cast<UINT>(kCmdFirstLpt + port - kLptNumberBase - 1),
                                    "LPT" + std::to_string(port - kLptNumberBase));
        }
    }
    // The device behind the watched port, after the ports.
    p_.windowing.AppendMenu(st.systemMenu, MF_STRING, kCmdDevice, "D&evice...");
}

void PortSwitch::TestWatchedPort() {
    MonitorState& st = w_.shared.state;
    if (st.PortNumber > 0) {
        if (st.PortNumber < kLptNumberBase) ProbePort(p_.comm, p_.hardware, st, st.PortNumber);
        p_.windowing.CheckMenuItem(st.systemMenu, MenuId(st.PortNumber), MF_CHECKED);
    }
    ReadWatchedLineSettings(p_.comm, st);
    st.portCondition = WatchedPortCondition(p_.comm, st);
}

void PortSwitch::SwitchTo(std::int16_t port) {
    MonitorState& st = w_.shared.state;
    PortSettings& ps = w_.shared.settings;
    Windowing& windowing = p_.windowing;
    const HWND window = w_.window;
    if (port == st.PortNumber) return;
    if (!st.autoPortCheck && PortIsAbsent(OpenAndClose(p_.comm, st, port))) {
        if (port > kLptNumberBase)
            st.PortAvailable[static_cast<std::size_t>(portAvailableIndex(port))] = false;
        return;
    }
    if (st.PortNumber != 0) {
        windowing.CheckMenuItem(st.systemMenu, MenuId(st.PortNumber), MF_UNCHECKED);
    }
    frame_.ShowCaptionBeforeSwitch();
    SaveSettings();
    fresh_.End();
    timers_.EndNotification();

    st.PortNumber = port;
    // The counts of the other port's line say nothing of this one's.
    ForgetCallBytes(w_.shared.spy);
    windowing.CheckMenuItem(st.systemMenu, MenuId(port), MF_CHECKED);
    windowing.ShowWindow(window, SW_SHOWNORMAL);
    LoadSettings();
    OpenAndClose(p_.comm, st, port);
    ReadWatchedLineSettings(p_.comm, st);
    if (port > kLptNumberBase) FillLptBase(p_.hardware, st, port);
    w_.shared.lamps.clearAll();
    timers_.EnableNotification();
    timers_.RestartSampling();
    timers_.ResetUpdateNowItem();
    st.panelRebuild = true;
    st.titleRebuild = true;
    st.repaintOnce = true;
    st.repaintCount = 0;
    windowing.SetWindowPos(window, 0, ps.WindowPositionX, ps.WindowPositionY, st.panelWidth,
                           st.panelHeight, SWP_NOACTIVATE | SWP_NOZORDER);
    if (ps.NewOrientation > 0) windowing.ShowWindow(window, SW_SHOWNORMAL);
    st.portCondition = WatchedPortCondition(p_.comm, st);
    history_.Restart();
    display_.RefreshTitleText(window);
    display_.CreateSpyFont();
    st.connectArmed = ps.SpyConnectInDisplay == 1 || ps.SpyConnectInTitle == 1;
    st.dialArmed = ps.DialNumber == 1;
    windowing.InvalidateRect(window, true);
}

void PortSwitch::ChooseDevice() {
    const MonitorState& st = w_.shared.state;
    if (deviceOpen_) return;
    // Without a watched port (a first start) the device is chosen for COM1, which is then
    // watched, as a device named on the command line is.
    const bool watched = portAvailableIndex(st.PortNumber) >= 0;
    const std::int16_t port = watched ? st.PortNumber : 1;
    deviceOpen_ = true;
    DeviceDialog dialog(p_, port, watched ? st.portCondition : PortCondition::Ok, watched);
    dialog.Execute(w_.window);
    deviceOpen_ = false;
    if (w_.closed || !dialog.moved()) return;
    if (watched) {
        FollowPortDevice();
    } else {
        SwitchTo(port);
    }
}

// The watched port stands for another device now: it is tested as a port switch tests the port
// it switches to (which also gives its line settings and, for a parallel port, its address), and
// the lamps start afresh from it; no settings are saved or loaded.
void PortSwitch::FollowPortDevice() {
    MonitorState& st = w_.shared.state;
    const auto id = static_cast<std::int16_t>(st.PortNumber - 1);
    st.dcbPort = 0;  // the settings of the device the port stood for say nothing now
    ProbePort(p_.comm, p_.hardware, st, st.PortNumber);
    ReadWatchedLineSettings(p_.comm, st);
    w_.shared.lamps.clearAll();
    if (st.notifyGranted) p_.comm.EnableCommNotification(id, 0, 0, 0);
    timers_.EnableNotification();
    st.panelRebuild = true;
    st.titleRebuild = true;
    st.repaintOnce = true;
    st.repaintCount = 0;
    st.portCondition = WatchedPortCondition(p_.comm, st);
    display_.RefreshTitleText(w_.window);
    p_.windowing.InvalidateRect(w_.window, true);
}

void PortSwitch::RememberAtClose() {
    const MonitorState& st = w_.shared.state;
    if (st.PortNumber == 0) return;
    const int index = portAvailableIndex(st.PortNumber);
    if (index >= 0 && index < kPortCount && st.PortAvailable[static_cast<std::size_t>(index)]) {
        WriteDefaultPort(p_.profile, w_.iniPath, st.PortNumber);
        SaveSettings();
    }
}

}  // namespace lg
