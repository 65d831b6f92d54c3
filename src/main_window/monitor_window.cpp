#include "main_window/monitor_window.h"

#include <iostream>

#include "dialogs/port_summary_dialog.h"
#include "dialogs/setup_about_dialog.h"
#include "first_start/first_start.h"
#include "first_start/starting_profile.h"
#include "main_window/start_splash.h"
#include "main_window/system_menu_commands.h"
#include "modem_init/modem_init.h"
#include "platform/port_numbers.h"
#include "settings/settings_file.h"
#include "spy/call_bytes.h"
#include "start_up/com_base_table.h"

namespace lg {

namespace {

constexpr std::uint32_t kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The top-level window that is active now (ours or another program's).
HWND ActiveTopLevel(Windowing& windowing) {
    HWND target = windowing.GetActiveWindow();
    while (HWND parent = windowing.GetParent(target)) target = parent;
    return target;
}

}  // namespace

MonitorWindow::MonitorWindow(Platform& platform)
    : p_(platform),
      w_{platform, shared_},
      display_(platform, shared_),
      spy_(platform.code, shared_),
      log_(platform.system, platform.clock, platform.files),
      tick_(platform, shared_, spy_, log_, *this),
      history_(w_, log_),
      fresh_(w_),
      timers_(w_),
      frame_(w_, display_, timers_),
      controlLines_(w_, fresh_, history_),
      ports_(w_, display_, fresh_, timers_, frame_, history_) {
    MonitorState& st = shared_.state;
    w_.iniPath = SettingsFilePath(p_.system.GetWindowsDirectory());
    const bool firstStart = IsGuidedFirstStart(p_.system, p_.files, w_.iniPath);
    if (firstStart) WriteStartingProfile(p_.profile, w_.iniPath);
    st.PortNumber = ReadDefaultPort(p_.profile, w_.iniPath);

    commandLine_ = ParseCommandLine(p_.args);
    st.CommandLinePort = commandLine_.CommandLinePort;
    st.autoPortCheck = commandLine_.autoPortCheck;
    if (st.CommandLinePort > 0) st.PortNumber = st.CommandLinePort;

    ports_.LoadSettings();
    // No section holds the settings of no port, and -AUTOCHECK keeps them for the port it finds:
    // a first start gives them the starting profile too.
    if (firstStart && st.PortNumber == 0) ApplyStartingProfile(shared_.settings);
    st.windowLeft = shared_.settings.WindowPositionX;
    st.windowTop = shared_.settings.WindowPositionY;
    st.panelWidth = 10;
    st.panelHeight = 10;
    display_.LoadResources();

    st.panelRebuild = true;
    st.titleRebuild = true;
    st.repaintOnce = true;
    st.repaintCount = 0;
    st.ringCount = 0;
    st.dcdLogState = DcdLogState::Idle;
}

MonitorWindow::~MonitorWindow() {
    history_.Leave();
    if (!w_.closed && w_.window) p_.windowing.DestroyWindow(w_.window);
}

bool MonitorWindow::Create() {
    CreateWindowSpec spec;
    spec.title = kWindowCaption;
    spec.style = kMainStyle;
    spec.classStyle = CS_DBLCLKS;
    spec.x = shared_.settings.WindowPositionX;
    spec.y = shared_.settings.WindowPositionY;
    spec.width = shared_.state.panelWidth;
    spec.height = shared_.state.panelHeight;
    w_.window = p_.windowing.CreateWindow(spec, this);
    p_.windowing.SetToolTipSource(w_.window, this);
    if (!SetupWindow()) return false;
    p_.windowing.ShowWindow(w_.window,
                            shared_.settings.NewOrientation < 0 ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
    return true;
}

std::string MonitorWindow::ToolTipAt(HWND, Point client) {
    return display_.ToolTipAt(client);
}

bool MonitorWindow::SetupWindow() {
    MonitorState& st = shared_.state;
    PortSettings& ps = shared_.settings;
    const HWND window = w_.window;
    // Read before any early exit: the close handler writes it back, and the user's choice
    // must survive a start that ends at once.
    st.showLogoAtStartup = ReadShowLogo(p_.profile, w_.iniPath);
    // Every line of the connection log whole again, after a run that was killed during a call.
    log_.FinishLeftConnection();
    std::uint32_t version = p_.system.GetVersion();
    int major = version & 0xFF;
    int minor = (version >> 8) & 0xFF;
    if (major < 3 || (major == 3 && minor < 10)) {
        p_.windowing.MessageBox(
            window,
            "Lineglow is not compatible with Windows older than 3.1!  Lineglow will not start.",
            kWindowCaption, MB_ICONSTOP);
        Close();
        return false;
    }
    st.windows95 = (major == 3 && minor >= 95) || major == 4;

    st.systemMenu = p_.windowing.GetSystemMenu(window, false);
    p_.windowing.AppendMenu(st.systemMenu, MF_SEPARATOR, kCmdSetupAbout, "");
    p_.windowing.AppendMenu(st.systemMenu, MF_STRING, kCmdSetupAbout, "&Setup && About...");
    p_.windowing.AppendMenu(st.systemMenu, MF_STRING, kCmdHistory, "&History...");
    controlLines_.AppendMenuItems();
    p_.windowing.AppendMenu(st.systemMenu, MF_SEPARATOR, kCmdSetupAbout, "");

    ReadComBaseOverrides(p_.profile, p_.system, st.ComBaseTable);
    if (!st.autoPortCheck) {
        ports_.ChooseWithoutCheck();
    } else if (!ports_.ChooseWithCheck()) {
        Close();
        return false;
    }
    // Told once the port is chosen, so that the user learns which one is watched instead.
    if (std::string note = IgnoredParametersNote(commandLine_, st.PortNumber); !note.empty()) {
        std::cerr << note << "\n";
    }
    ports_.AppendMenuItems();
    timers_.AppendUpdateNowItem();
    // While no port is watched on a machine that guides a first start, the panel that says so is
    // the starting profile's, whatever the last run left.
    if (p_.system.GuidesFirstStart() && st.PortNumber == 0) ApplyStartingProfile(ps);
    NoteFirstPortMissing(p_.comm, st, p_.system.GuidesFirstStart(), std::cerr);

    if (IsComPortNumber(st.PortNumber) && ps.InitModem != 0) {
        SendInitString(p_.comm, p_.windowing, p_.clock, shared_, InitVariant::Startup, window);
    }
    shared_.lamps.clearAll();
    ports_.TestWatchedPort();
    history_.Restart();
    display_.RefreshTitleText(window);
    timers_.StartAtSetup();
    st.connectTick = p_.clock.GetTickCount();
    // The other time stamps start from now too, so that differences are meaningful from the
    // first tick whatever the tick count is.
    st.carrierTick = st.connectTick;
    st.lastSpeedTick = st.connectTick - 1001;
    st.lastActivityTick = st.connectTick;
    timers_.EnableNotification();
    display_.CreateSpyFont();
    p_.windowing.SetClassBackground(window, static_cast<COLORREF>(ps.BackgroundColor));
    st.repaintCount = 0;
    st.updateNow = false;
    st.titleTarget = 0;
    p_.windowing.InvalidateRect(window, true);
    st.connectArmed = ps.SpyConnectInDisplay == 1 || ps.SpyConnectInTitle == 1;
    st.dialArmed = ps.DialNumber == 1;
    st.titleRefresh = false;
    ShowStartSplash(w_, display_);
    if (st.splash) timers_.StartSplash();
    shared_.spy.sentThisCall = 0;
    shared_.spy.receivedThisCall = 0;
    ForgetCallBytes(shared_.spy);
    return true;
}

bool MonitorWindow::Close(bool ask) {
    const PortSettings& ps = shared_.settings;
    if (w_.closed) return true;
    if (ask && shared_.lamps.serial[kDCD] &&
        p_.windowing.MessageBox(w_.window, "Still connected! Exit Lineglow anyway?", kWindowCaption,
                                MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    // The program may have been ended while the question waited for its answer.
    if (w_.closed) return true;
    if (ps.Title == 1 || ps.Title == 2) {
        if (HWND target = ActiveTopLevel(p_.windowing)) {
            p_.windowing.SendMessage(target, WM_NCACTIVATE, 1, 0);
        }
    }
    spy_.ReleaseAll();
    fresh_.End();
    history_.Leave();
    display_.DeleteObjects();
    timers_.KillAll();
    frame_.ShowCaptionAtClose();
    ports_.RememberAtClose();
    WriteShowLogo(p_.profile, w_.iniPath, shared_.state.showLogoAtStartup);
    p_.profile.Flush();
    p_.shell.WinHelp(w_.window, "lineglow.hlp", HELP_QUIT, 0);
    w_.closed = true;
    p_.windowing.DestroyWindow(w_.window);
    p_.windowing.PostQuitMessage(0);
    return true;
}

void MonitorWindow::Terminate() {
    if (w_.closed) return;
    const std::int16_t port = shared_.state.PortNumber;
    if (IsComPortNumber(port) && shared_.lamps.serial[kDCD]) {
        EndCallBytes(p_.comm, static_cast<std::int16_t>(port - 1), shared_.spy);
    }
    log_.EndConnection(shared_);
    Close(false);
}

void MonitorWindow::RefreshTexts() {
    display_.RefreshTitleText(w_.window);
}

bool MonitorWindow::EndSessionFromTimer(WPARAM timerId) {
    WndProc(w_.window, WM_ENDSESSION, timerId, 0);
    return w_.closed;
}

void MonitorWindow::LinesSampled() {
    fresh_.FollowAtSample();
    history_.Record(false);
}

void MonitorWindow::FollowNotification() {
    timers_.FollowNotification();
}

bool MonitorWindow::StartMainTimer(UINT id, int rate) {
    return timers_.Start(id, rate);
}

void MonitorWindow::SendInitStringNow(HWND owner) {
    SendInitString(p_.comm, p_.windowing, p_.clock, shared_, InitVariant::OnDemand, owner);
}

void MonitorWindow::OpenPortSummary(HWND parent) {
    PortSummaryDialog(p_, shared_.state).Execute(parent);
}

LRESULT MonitorWindow::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            tick_.OnTimer(wParam);
            return 0;
        case WM_COMMNOTIFY:
            fresh_.YieldTrafficLamps();
            tick_.OnCommNotify(wParam, lParam);
            return 0;
        case WM_COMMLINES:
            fresh_.OnCommLines(wParam, lParam);
            return 0;
        case WM_PAINT:
            display_.Paint(window);
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        case WM_ENDSESSION:
            if (wParam != 0) Close();
            return 0;
        case WM_TERMINATE:
            Terminate();
            return 0;
        case WM_SYSCOMMAND:
            return OnSysCommand(wParam, lParam);
        case WM_QUERYOPEN:
            return frame_.OnQueryOpen();
        case WM_NCLBUTTONDBLCLK:
            frame_.ToggleCaption();
            return 0;
        case WM_NCHITTEST:
            return controlLines_.OnHitTest(wParam, lParam);
        case WM_LBUTTONDOWN:
            controlLines_.OnLeftButtonDown(wParam, lParam);
            return 0;
        case WM_LBUTTONUP:
            controlLines_.OnLeftButtonUp(wParam, lParam);
            return 0;
        case WM_INITMENU:
            controlLines_.OnInitMenu(static_cast<HMENU>(wParam));
            return 0;
        case WM_NCRBUTTONDOWN:
            OpenSetupAbout();
            return 0;
        case WM_MOVE:
            frame_.OnMove(lParam);
            return 0;
        default:
            return p_.windowing.DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT MonitorWindow::OnSysCommand(WPARAM command, LPARAM lParam) {
    if (command == kCmdSetupAbout) {
        OpenSetupAbout();
    } else if (command >= kCmdFirstCom && command <= kCmdFirstCom + 3) {
        ports_.SwitchTo(static_cast<std::int16_t>(command - 100));
    } else if (command >= kCmdFirstLpt && command <= kCmdFirstLpt + 2) {
        ports_.SwitchTo(static_cast<std::int16_t>(command - 200 + kLptNumberBase));
    } else if (command == kCmdUpdateNow) {
        UpdateNow();
    } else if (command == kCmdHistory) {
        history_.Open();
    } else if (command == kCmdRaiseDropDtr) {
        controlLines_.Toggle(kDTR);
    } else if (command == kCmdRaiseDropRts) {
        controlLines_.Toggle(kRTS);
    } else if (command == kCmdDevice) {
        ports_.ChooseDevice();
    } else if (command == SC_MINIMIZE) {
        frame_.Minimize();
    } else {
        return p_.windowing.DefWindowProc(w_.window, WM_SYSCOMMAND, command, lParam);
    }
    return 0;
}

void MonitorWindow::OpenSetupAbout() {
    // The Setup & About dialog edits the shared record in place; afterwards the window follows
    // whatever it changed. While it runs the main window takes no second one (a command that
    // was already on its way when the dialog opened).
    if (setupOpen_) return;
    setupOpen_ = true;
    SetupAboutDialog(p_, shared_, *this).Execute(w_.window);
    setupOpen_ = false;
    if (w_.closed) return;
    frame_.FitPanel();
    RefreshTexts();
    timers_.ResetUpdateNowItem();
    shared_.state.repaintCount = 0;
}

void MonitorWindow::UpdateNow() {
    shared_.state.repaintCount = 0;
    shared_.state.updateNow = true;
    tick_.OnTimer(kSampleTimer);
    tick_.OnTimer(kSampleTimer);
}

}  // namespace lg
