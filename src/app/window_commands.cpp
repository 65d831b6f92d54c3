// The main window's commands: the system menu, minimise and restore, hiding the caption, and
// following the window's position.
#include <cstdlib>

#include "app/device_dialog.h"
#include "app/monitor_window.h"
#include "app/port_probe.h"
#include "app/port_summary.h"
#include "app/start_timer.h"
#include "dialogs/setup_about_dialog.h"
#include "modem/modem_init.h"
#include "monitor/port_condition.h"
#include "platform/port_numbers.h"
#include "spy/call_bytes.h"

namespace lg {

namespace {
constexpr const char* kUpdateNowText = "Update Lamps &Now!";
}

LRESULT MonitorWindow::OnSysCommand(WPARAM command, LPARAM lParam) {
    if (command == kCmdSetupAbout) {
        OpenSetupAbout();
    } else if (command >= kCmdFirstCom && command <= kCmdFirstCom + 3) {
        SwitchPort(static_cast<std::int16_t>(command - 100));
    } else if (command >= kCmdFirstLpt && command <= kCmdFirstLpt + 2) {
        SwitchPort(static_cast<std::int16_t>(command - 200 + kLptNumberBase));
    } else if (command == kCmdUpdateNow) {
        UpdateNow();
    } else if (command == kCmdHistory) {
        OpenHistory();
    } else if (command == kCmdRaiseDropDtr) {
        ToggleControlLine(kDTR);
    } else if (command == kCmdRaiseDropRts) {
        ToggleControlLine(kRTS);
    } else if (command == kCmdDevice) {
        ChooseDevice();
    } else if (command == SC_MINIMIZE) {
        Minimize();
    } else {
        return p_.windowing.DefWindowProc(window_, WM_SYSCOMMAND, command, lParam);
    }
    return 0;
}

void MonitorWindow::RestartSampleTimer() {
    p_.windowing.KillTimer(window_, kSampleTimer);
    if (shared_.settings.TimerInterval > 0) {
        StartTimer(p_.windowing, window_, kSampleTimer, shared_.settings.TimerInterval);
    }
}

void MonitorWindow::ResetUpdateNowItem() {
    p_.windowing.DeleteMenu(shared_.state.systemMenu, kCmdUpdateNow, MF_BYCOMMAND);
    if (shared_.settings.TimerInterval <= 0) {
        p_.windowing.AppendMenu(shared_.state.systemMenu, MF_STRING, kCmdUpdateNow,
                                kUpdateNowText);
    }
}

void MonitorWindow::SwitchPort(std::int16_t port) {
    MonitorState& st = shared_.state;
    PortSettings& ps = shared_.settings;
    if (port == st.PortNumber) return;
    if (!st.autoPortCheck && PortIsAbsent(OpenAndClose(p_.comm, st, port))) {
        if (port > kLptNumberBase)
            st.PortAvailable[static_cast<std::size_t>(portAvailableIndex(port))] = false;
        return;
    }
    int lift = p_.windowing.GetSystemMetrics(SM_CYSIZE) + 1;
    if (st.PortNumber != 0) {
        p_.windowing.CheckMenuItem(st.systemMenu, MenuId(st.PortNumber), MF_UNCHECKED);
    }
    if (ps.NoTitleBar == 1) {
        p_.windowing.SetWindowLong(window_, GWL_STYLE,
                                   p_.windowing.GetWindowLong(window_, GWL_STYLE) | WS_DLGFRAME);
        Rect r = p_.windowing.GetWindowRect(window_);
        p_.windowing.SetWindowPos(window_, 0, r.left, r.top - lift, st.panelWidth, st.panelHeight,
                                  SWP_NOZORDER);
    }
    SaveSettings();
    EndLineWatch();
    if (IsComPortNumber(st.PortNumber)) {
        p_.comm.EnableCommNotification(static_cast<std::int16_t>(st.PortNumber - 1), 0, 0, 0);
    }
    st.notifyGranted = false;

    st.PortNumber = port;
    // The counts of the other port's line say nothing of this one's.
    ForgetCallBytes(shared_.spy);
    p_.windowing.CheckMenuItem(st.systemMenu, MenuId(port), MF_CHECKED);
    p_.windowing.ShowWindow(window_, SW_SHOWNORMAL);
    LoadSettings();
    OpenAndClose(p_.comm, st, port);
    ReadWatchedLineSettings(p_.comm, st);
    if (port > kLptNumberBase) FillLptBase(p_.hardware, st, port);
    shared_.lamps.clearAll();
    EnableNotification();
    RestartSampleTimer();
    ResetUpdateNowItem();
    st.panelRebuild = true;
    st.titleRebuild = true;
    st.repaintOnce = true;
    st.repaintCount = 0;
    p_.windowing.SetWindowPos(window_, 0, ps.WindowPositionX, ps.WindowPositionY, st.panelWidth,
                              st.panelHeight, SWP_NOACTIVATE | SWP_NOZORDER);
    if (ps.NewOrientation > 0) p_.windowing.ShowWindow(window_, SW_SHOWNORMAL);
    st.portCondition = WatchedPortCondition(p_.comm, st);
    RestartHistory();
    RefreshTexts();
    display_.CreateSpyFont();
    st.connectArmed = ps.SpyConnectInDisplay == 1 || ps.SpyConnectInTitle == 1;
    st.dialArmed = ps.DialNumber == 1;
    p_.windowing.InvalidateRect(window_, true);
}

void MonitorWindow::OpenSetupAbout() {
    // The Setup & About dialog edits the shared record in place; afterwards the window follows
    // whatever it changed. While it runs the main window takes no second one (a command that
    // was already on its way when the dialog opened).
    if (setupOpen_) return;
    setupOpen_ = true;
    SetupAboutDialog(p_, shared_, *this).Execute(window_);
    setupOpen_ = false;
    if (closed_) return;
    MonitorState& st = shared_.state;
    if (!p_.windowing.IsIconic(window_)) {
        p_.windowing.SetWindowPos(window_, 0, 0, 0, st.panelWidth, st.panelHeight,
                                  SWP_NOMOVE | SWP_NOZORDER);
    }
    RefreshTexts();
    ResetUpdateNowItem();
    st.repaintCount = 0;
}

void MonitorWindow::ChooseDevice() {
    MonitorState& st = shared_.state;
    if (deviceOpen_) return;
    // Without a watched port (a first start) the device is chosen for COM1, which is then
    // watched, as a device named on the command line is.
    const bool watched = portAvailableIndex(st.PortNumber) >= 0;
    const std::int16_t port = watched ? st.PortNumber : 1;
    deviceOpen_ = true;
    DeviceDialog dialog(p_, port, watched ? st.portCondition : PortCondition::Ok, watched);
    dialog.Execute(window_);
    deviceOpen_ = false;
    if (closed_ || !dialog.moved()) return;
    if (watched) {
        FollowPortDevice();
    } else {
        SwitchPort(port);
    }
}

// The watched port stands for another device now: it is tested as a port switch tests the port
// it switches to (which also gives its line settings and, for a parallel port, its address), and
// the lamps start afresh from it; no settings are saved or loaded.
void MonitorWindow::FollowPortDevice() {
    MonitorState& st = shared_.state;
    const auto id = static_cast<std::int16_t>(st.PortNumber - 1);
    st.dcbPort = 0;  // the settings of the device the port stood for say nothing now
    ProbePort(p_.comm, p_.hardware, st, st.PortNumber);
    ReadWatchedLineSettings(p_.comm, st);
    shared_.lamps.clearAll();
    if (st.notifyGranted) p_.comm.EnableCommNotification(id, 0, 0, 0);
    EnableNotification();
    st.panelRebuild = true;
    st.titleRebuild = true;
    st.repaintOnce = true;
    st.repaintCount = 0;
    st.portCondition = WatchedPortCondition(p_.comm, st);
    RefreshTexts();
    p_.windowing.InvalidateRect(window_, true);
}

bool MonitorWindow::StartMainTimer(UINT id, int rate) {
    return StartTimer(p_.windowing, window_, id, rate);
}

void MonitorWindow::SendInitStringNow(HWND owner) {
    SendInitString(p_.comm, p_.windowing, p_.clock, shared_, InitVariant::OnDemand, owner);
}

void MonitorWindow::OpenPortSummary(HWND parent) {
    lg::OpenPortSummary(p_, shared_, parent);
}

void MonitorWindow::UpdateNow() {
    shared_.state.repaintCount = 0;
    shared_.state.updateNow = true;
    tick_.OnTimer(kSampleTimer);
    tick_.OnTimer(kSampleTimer);
}

void MonitorWindow::Minimize() {
    MonitorState& st = shared_.state;
    PortSettings& ps = shared_.settings;
    ps.NewOrientation = static_cast<std::int16_t>(-std::abs(ps.NewOrientation));
    p_.windowing.ShowWindow(window_, SW_MINIMIZE);
    RefreshTexts();
    st.panelRebuild = true;
    st.titleRebuild = true;
    st.repaintCount = 0;
    if (ps.TimerInterval == 0) StartTimer(p_.windowing, window_, kSampleTimer, 18);
}

LRESULT MonitorWindow::OnQueryOpen() {
    MonitorState& st = shared_.state;
    PortSettings& ps = shared_.settings;
    LRESULT result = p_.windowing.DefWindowProc(window_, WM_QUERYOPEN, 0, 0);
    ps.NewOrientation = static_cast<std::int16_t>(std::abs(ps.NewOrientation));
    p_.windowing.SetWindowPos(window_, 0, 0, 0, st.panelWidth, st.panelHeight,
                              SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    RefreshTexts();
    st.panelRebuild = true;
    st.titleRebuild = true;
    st.repaintCount = 0;
    if (ps.TimerInterval == 0) StartTimer(p_.windowing, window_, kSampleTimer, 18);
    return result;
}

void MonitorWindow::ToggleCaption() {
    MonitorState& st = shared_.state;
    PortSettings& ps = shared_.settings;
    if (ps.NewOrientation < 0) return;
    p_.windowing.SetWindowLong(window_, GWL_STYLE,
                               p_.windowing.GetWindowLong(window_, GWL_STYLE) ^ WS_DLGFRAME);
    ps.NoTitleBar = ps.NoTitleBar == 0 ? 1 : 0;
    int lift = p_.windowing.GetSystemMetrics(SM_CYSIZE) + 1;
    if (ps.NoTitleBar == 1) st.panelHeight -= lift;
    Rect r = p_.windowing.GetWindowRect(window_);
    int top = ps.NoTitleBar == 1 ? r.top + lift : r.top - lift;
    p_.windowing.SetWindowPos(window_, 0, r.left, top, st.panelWidth, st.panelHeight,
                              SWP_NOZORDER);
    st.repaintCount = 0;
    st.panelRebuild = true;
}

void MonitorWindow::OnMove(LPARAM clientOrigin) {
    if (p_.windowing.IsIconic(window_)) return;
    int x = static_cast<std::int16_t>(clientOrigin & 0xFFFF);
    int y = static_cast<std::int16_t>((clientOrigin >> 16) & 0xFFFF);
    shared_.state.windowLeft = x - 1;
    shared_.state.windowTop = y - p_.windowing.GetSystemMetrics(SM_CYCAPTION);
}

}  // namespace lg
