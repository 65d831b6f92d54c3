#include "app/monitor_window.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/com_base_table.h"
#include "app/command_line.h"
#include "app/first_start.h"
#include "app/port_probe.h"
#include "app/start_timer.h"
#include "app/starting_profile.h"
#include "modem/modem_init.h"
#include "monitor/port_condition.h"
#include "platform/port_numbers.h"
#include "settings/number_syntax.h"
#include "settings/settings_file.h"
#include "spy/call_bytes.h"

namespace lg {

namespace {

constexpr const char* kCaption = "Lineglow";
constexpr std::uint32_t kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr std::int16_t kSerialPorts[] = {1, 2, 3, 4};
constexpr std::int16_t kParallelPorts[] = {129, 130, 131};
constexpr const char* kUpdateNowText = "Update Lamps &Now!";

}  // namespace

MonitorWindow::MonitorWindow(Platform& platform)
    : p_(platform),
      display_(platform, shared_),
      spy_(platform.code, shared_),
      log_(platform.system, platform.clock),
      tick_(platform, shared_, spy_, log_, *this),
      history_(platform.clock) {
    MonitorState& st = shared_.state;
    iniPath_ = SettingsFilePath(p_.system.GetWindowsDirectory());
    std::error_code missing;
    const bool firstStart = p_.system.GuidesFirstStart() &&
                            !std::filesystem::exists(iniPath_, missing) && !missing;
    if (firstStart) WriteStartingProfile(p_.profile, iniPath_);
    st.PortNumber = ReadDefaultPort(p_.profile, iniPath_);

    commandLine_ = ParseCommandLine(p_.args);
    st.CommandLinePort = commandLine_.CommandLinePort;
    st.autoPortCheck = commandLine_.autoPortCheck;
    if (st.CommandLinePort > 0) st.PortNumber = st.CommandLinePort;

    LoadSettings();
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
    LeaveHistory();
    if (!closed_ && window_) p_.windowing.DestroyWindow(window_);
}

bool MonitorWindow::Create() {
    CreateWindowSpec spec;
    spec.title = kCaption;
    spec.style = kMainStyle;
    spec.classStyle = CS_DBLCLKS;
    spec.x = shared_.settings.WindowPositionX;
    spec.y = shared_.settings.WindowPositionY;
    spec.width = shared_.state.panelWidth;
    spec.height = shared_.state.panelHeight;
    window_ = p_.windowing.CreateWindow(spec, this);
    p_.windowing.SetToolTipSource(window_, this);
    if (!SetupWindow()) return false;
    p_.windowing.ShowWindow(window_,
                            shared_.settings.NewOrientation < 0 ? SW_SHOWMINIMIZED : SW_SHOWNORMAL);
    return true;
}

std::string MonitorWindow::ToolTipAt(HWND, Point client) {
    return display_.ToolTipAt(client);
}

void MonitorWindow::LoadSettings() {
    const MonitorState& st = shared_.state;
    LoadPortSettings(p_.profile, iniPath_, st.PortNumber, st.CommandLinePort, st.windows95,
                     p_.windowing.GetSystemMetrics(SM_CXSCREEN),
                     p_.windowing.GetSystemMetrics(SM_CYSCREEN), shared_.settings);
}

void MonitorWindow::SaveSettings() {
    const MonitorState& st = shared_.state;
    SavePortSettings(p_.profile, iniPath_, st.PortNumber, st.CommandLinePort, st.windows95,
                     st.windowLeft, st.windowTop, shared_.settings);
}

std::uint16_t MonitorWindow::MenuId(std::int16_t portNumber) const {
    return static_cast<std::uint16_t>(portNumber > kLptNumberBase ? portNumber + 72
                                                                  : portNumber + 100);
}

void MonitorWindow::ChoosePortWithoutCheck() {
    MonitorState& st = shared_.state;
    if (st.CommandLinePort > 0) st.PortNumber = st.CommandLinePort;
    st.PortAvailable.fill(true);
    if (st.PortNumber > kLptNumberBase) FillLptBase(p_.hardware, st, st.PortNumber);
}

bool MonitorWindow::ChoosePortWithCheck() {
    MonitorState& st = shared_.state;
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
        p_.windowing.MessageBox(window_,
                                "No serial ports available! Lineglow will try parallel ports.",
                                kCaption, MB_ICONSTOP);
        for (std::int16_t port : kParallelPorts) {
            if (available(port)) {
                st.PortNumber = port;
                break;
            }
        }
        if (st.PortNumber == 0) {
            p_.windowing.MessageBox(window_, "No port available! Lineglow will not start.",
                                    kCaption, MB_ICONSTOP);
        }
        // A parallel port found here becomes the port of the next start.
        Close();
        return false;
    }
    if (st.CommandLinePort == kInvalidCommandLinePort ||
        (st.CommandLinePort > 0 && !available(st.CommandLinePort))) {
        p_.windowing.MessageBox(window_, "Port not available! Lineglow will not start.",
                                kCaption, MB_ICONSTOP);
        Close();
        return false;
    }
    if (st.CommandLinePort > 0) st.PortNumber = st.CommandLinePort;
    return true;
}

void MonitorWindow::BuildPortMenu() {
    MonitorState& st = shared_.state;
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
    if (shared_.settings.TimerInterval == 0) {
        p_.windowing.AppendMenu(st.systemMenu, MF_STRING, kCmdUpdateNow, kUpdateNowText);
    }
}

void MonitorWindow::EnableNotification() {
    MonitorState& st = shared_.state;
    st.notifyGranted = false;
    if (shared_.settings.HighSpeed == 1 && shared_.settings.TimerInterval > 0 &&
        IsComPortNumber(st.PortNumber) &&
        p_.comm.EnableCommNotification(static_cast<std::int16_t>(st.PortNumber - 1), window_, 1,
                                       1)) {
        st.notifyGranted = true;
    }
    FollowNotification();
}

bool MonitorWindow::SetupWindow() {
    MonitorState& st = shared_.state;
    PortSettings& ps = shared_.settings;
    // Read before any early exit: the close handler writes it back, and the user's choice
    // must survive a start that ends at once.
    st.showLogoAtStartup = ReadShowLogo(p_.profile, iniPath_);
    // Every line of the connection log whole again, after a run that was killed during a call.
    log_.FinishLeftConnection();
    std::uint32_t version = p_.system.GetVersion();
    int major = version & 0xFF;
    int minor = (version >> 8) & 0xFF;
    if (major < 3 || (major == 3 && minor < 10)) {
        p_.windowing.MessageBox(
            window_,
            "Lineglow is not compatible with Windows older than 3.1!  Lineglow will not start.",
            kCaption, MB_ICONSTOP);
        Close();
        return false;
    }
    st.windows95 = (major == 3 && minor >= 95) || major == 4;

    st.systemMenu = p_.windowing.GetSystemMenu(window_, false);
    p_.windowing.AppendMenu(st.systemMenu, MF_SEPARATOR, kCmdSetupAbout, "");
    p_.windowing.AppendMenu(st.systemMenu, MF_STRING, kCmdSetupAbout, "&Setup && About...");
    p_.windowing.AppendMenu(st.systemMenu, MF_STRING, kCmdHistory, "&History...");
    AppendControlLineItems();
    p_.windowing.AppendMenu(st.systemMenu, MF_SEPARATOR, kCmdSetupAbout, "");

    ReadComBaseOverrides(p_.profile, p_.system, shared_.state.ComBaseTable);
    if (!st.autoPortCheck) {
        ChoosePortWithoutCheck();
    } else if (!ChoosePortWithCheck()) {
        return false;
    }
    // Told once the port is chosen, so that the user learns which one is watched instead.
    if (std::string note = IgnoredParametersNote(commandLine_, st.PortNumber); !note.empty()) {
        std::cerr << note << "\n";
    }
    BuildPortMenu();
    // While no port is watched on a machine that guides a first start, the panel that says so is
    // the starting profile's, whatever the last run left.
    if (p_.system.GuidesFirstStart() && st.PortNumber == 0) ApplyStartingProfile(ps);
    NoteFirstPortMissing(p_.comm, st, p_.system.GuidesFirstStart(), std::cerr);

    if (IsComPortNumber(st.PortNumber) && ps.InitModem != 0) {
        SendInitString(p_.comm, p_.windowing, p_.clock, shared_, InitVariant::Startup, window_);
    }
    shared_.lamps.clearAll();
    if (st.PortNumber > 0) {
        if (st.PortNumber < kLptNumberBase) ProbePort(p_.comm, p_.hardware, st, st.PortNumber);
        p_.windowing.CheckMenuItem(st.systemMenu, MenuId(st.PortNumber), MF_CHECKED);
    }
    ReadWatchedLineSettings(p_.comm, st);
    st.portCondition = WatchedPortCondition(p_.comm, st);
    RestartHistory();
    display_.RefreshTitleText(window_);
    if (ps.TimerInterval > 0) StartTimer(p_.windowing, window_, kSampleTimer, ps.TimerInterval);
    notifyTimerRunning_ = StartTimer(p_.windowing, window_, kNotifyTimer, kNotifyRate);
    notifyTimerRefused_ = !notifyTimerRunning_;
    st.connectTick = p_.clock.GetTickCount();
    // The other time stamps start from now too, so that differences are meaningful from the
    // first tick whatever the tick count is.
    st.carrierTick = st.connectTick;
    st.lastSpeedTick = st.connectTick - 1001;
    st.lastActivityTick = st.connectTick;
    EnableNotification();
    display_.CreateSpyFont();
    p_.windowing.SetClassBackground(window_, static_cast<COLORREF>(ps.BackgroundColor));
    st.repaintCount = 0;
    st.updateNow = false;
    st.titleTarget = 0;
    p_.windowing.InvalidateRect(window_, true);
    st.connectArmed = ps.SpyConnectInDisplay == 1 || ps.SpyConnectInTitle == 1;
    st.dialArmed = ps.DialNumber == 1;
    st.titleRefresh = false;
    StartSplashAndSound();
    shared_.spy.sentThisCall = 0;
    shared_.spy.receivedThisCall = 0;
    ForgetCallBytes(shared_.spy);
    return true;
}

void MonitorWindow::StartSplashAndSound() {
    MonitorState& st = shared_.state;
    st.splash = 0;
    if (st.showLogoAtStartup != 1) return;
    display_.ShowSplash(window_);
    std::string module = p_.system.GetModuleFileName("lineglow.exe");
    if (module.size() > 13) {
        std::string sound = module.substr(0, module.size() - 13) + kPathSeparator + "lineglow.wav";
        std::error_code ec;
        if (std::filesystem::exists(sound, ec)) p_.sound.sndPlaySound(sound, SND_SYNC);
    }
    if (st.splash && p_.windowing.SetTimer(window_, kSplashTimer, 3000) == 0) {
        p_.windowing.MessageBox(window_, "All timer resources in use! Lineglow will terminate.",
                                kCaption, MB_ICONSTOP);
        p_.windowing.PostMessage(window_, WM_QUIT, 0, 0);
        p_.windowing.PostMessage(p_.windowing.GetWindow(window_, GW_OWNER), WM_CLOSE, 0, 0);
    }
}

HWND MonitorWindow::ActiveTopLevel() {
    HWND target = p_.windowing.GetActiveWindow();
    while (HWND parent = p_.windowing.GetParent(target)) target = parent;
    return target;
}

bool MonitorWindow::Close(bool ask) {
    MonitorState& st = shared_.state;
    PortSettings& ps = shared_.settings;
    if (closed_) return true;
    if (ask && shared_.lamps.serial[kDCD] &&
        p_.windowing.MessageBox(window_, "Still connected! Exit Lineglow anyway?", kCaption,
                                MB_YESNO | MB_ICONQUESTION) != IDYES) {
        return false;
    }
    // The program may have been ended while the question waited for its answer.
    if (closed_) return true;
    if (ps.Title == 1 || ps.Title == 2) {
        if (HWND target = ActiveTopLevel()) p_.windowing.SendMessage(target, WM_NCACTIVATE, 1, 0);
    }
    spy_.ReleaseAll();
    EndLineWatch();
    LeaveHistory();
    display_.DeleteObjects();
    for (UINT id : {kSampleTimer, kNotifyTimer, kSetupSampleTimer, kSplashTimer}) {
        p_.windowing.KillTimer(window_, id);
    }
    if (ps.NoTitleBar == 1) {
        p_.windowing.SetWindowLong(window_, GWL_STYLE,
                                   p_.windowing.GetWindowLong(window_, GWL_STYLE) | WS_DLGFRAME);
        Rect r = p_.windowing.GetWindowRect(window_);
        int lift = p_.windowing.GetSystemMetrics(SM_CYSIZE) + 1;
        p_.windowing.SetWindowPos(window_, 0, r.left, r.top - lift, r.width(), r.height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (st.PortNumber != 0) {
        int index = portAvailableIndex(st.PortNumber);
        if (index >= 0 && index < kPortCount && st.PortAvailable[static_cast<std::size_t>(index)]) {
            WriteDefaultPort(p_.profile, iniPath_, st.PortNumber);
            SaveSettings();
        }
    }
    WriteShowLogo(p_.profile, iniPath_, st.showLogoAtStartup);
    p_.profile.Flush();
    p_.shell.WinHelp(window_, "lineglow.hlp", HELP_QUIT, 0);
    closed_ = true;
    p_.windowing.DestroyWindow(window_);
    p_.windowing.PostQuitMessage(0);
    return true;
}

void MonitorWindow::Terminate() {
    if (closed_) return;
    const std::int16_t port = shared_.state.PortNumber;
    if (IsComPortNumber(port) && shared_.lamps.serial[kDCD]) {
        EndCallBytes(p_.comm, static_cast<std::int16_t>(port - 1), shared_.spy);
    }
    log_.EndConnection(shared_);
    Close(false);
}

void MonitorWindow::RefreshTexts() { display_.RefreshTitleText(window_); }

bool MonitorWindow::EndSessionFromTimer(WPARAM timerId) {
    WndProc(window_, WM_ENDSESSION, timerId, 0);
    return closed_;
}

LRESULT MonitorWindow::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            tick_.OnTimer(wParam);
            return 0;
        case WM_COMMNOTIFY:
            // While notifications are granted they rule TD and RD.
            shared_.lamps.fresh.forget(kTD);
            shared_.lamps.fresh.forget(kRD);
            tick_.OnCommNotify(wParam, lParam);
            return 0;
        case WM_COMMLINES:
            OnCommLines(wParam, lParam);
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
            return OnQueryOpen();
        case WM_NCLBUTTONDBLCLK:
            ToggleCaption();
            return 0;
        case WM_NCHITTEST:
            return OnHitTest(wParam, lParam);
        case WM_LBUTTONDOWN:
            OnLeftButtonDown(wParam, lParam);
            return 0;
        case WM_LBUTTONUP:
            OnLeftButtonUp(wParam, lParam);
            return 0;
        case WM_INITMENU:
            OnInitMenu(static_cast<HMENU>(wParam));
            return 0;
        case WM_NCRBUTTONDOWN:
            OpenSetupAbout();
            return 0;
        case WM_MOVE:
            OnMove(lParam);
            return 0;
        default:
            return p_.windowing.DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace lg
