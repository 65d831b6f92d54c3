#include "main_window/main_timers.h"

#include "main_window/start_timer.h"
#include "main_window/system_menu_commands.h"
#include "monitor/sampling_tick.h"
#include "platform/port_numbers.h"

namespace lg {

namespace {
constexpr const char* kUpdateNowText = "Update Lamps &Now!";
constexpr int kSampleRateWhileOff = 18;
constexpr UINT kSplashPeriodMs = 3000;
}  // namespace

MainTimers::MainTimers(WindowContext& window) : w_(window), p_(window.p) {}

bool MainTimers::Start(UINT id, int rate) {
    return StartTimer(p_.windowing, w_.window, id, rate);
}

void MainTimers::StartAtSetup() {
    const int rate = w_.shared.settings.TimerInterval;
    if (rate > 0) Start(kSampleTimer, rate);
    notifyTimerRunning_ = Start(kNotifyTimer, kNotifyRate);
    notifyTimerRefused_ = !notifyTimerRunning_;
}

void MainTimers::RestartSampling() {
    p_.windowing.KillTimer(w_.window, kSampleTimer);
    const int rate = w_.shared.settings.TimerInterval;
    if (rate > 0) Start(kSampleTimer, rate);
}

void MainTimers::SampleWhileOff() {
    if (w_.shared.settings.TimerInterval == 0) Start(kSampleTimer, kSampleRateWhileOff);
}

void MainTimers::StartSplash() {
    Windowing& windowing = p_.windowing;
    if (windowing.SetTimer(w_.window, kSplashTimer, kSplashPeriodMs) != 0) return;
    windowing.MessageBox(w_.window, "All timer resources in use! Lineglow will terminate.",
                         kWindowCaption, MB_ICONSTOP);
    windowing.PostMessage(w_.window, WM_QUIT, 0, 0);
    windowing.PostMessage(windowing.GetWindow(w_.window, GW_OWNER), WM_CLOSE, 0, 0);
}

void MainTimers::KillAll() {
    for (UINT id : {kSampleTimer, kNotifyTimer, kSetupSampleTimer, kSplashTimer}) {
        p_.windowing.KillTimer(w_.window, id);
    }
}

void MainTimers::EnableNotification() {
    MonitorState& st = w_.shared.state;
    const PortSettings& ps = w_.shared.settings;
    st.notifyGranted = false;
    if (ps.HighSpeed == 1 && ps.TimerInterval > 0 && IsComPortNumber(st.PortNumber) &&
        p_.comm.EnableCommNotification(static_cast<std::int16_t>(st.PortNumber - 1), w_.window, 1,
                                       1)) {
        st.notifyGranted = true;
    }
    FollowNotification();
}

void MainTimers::EndNotification() {
    MonitorState& st = w_.shared.state;
    if (IsComPortNumber(st.PortNumber)) {
        p_.comm.EnableCommNotification(static_cast<std::int16_t>(st.PortNumber - 1), 0, 0, 0);
    }
    st.notifyGranted = false;
}

void MainTimers::FollowNotification() {
    if (notifyTimerRefused_ || w_.closed || !w_.window) return;
    const bool granted = w_.shared.state.notifyGranted;
    if (granted && !notifyTimerRunning_) {
        notifyTimerRunning_ = Start(kNotifyTimer, kNotifyRate);
        notifyTimerRefused_ = !notifyTimerRunning_;
    } else if (!granted && notifyTimerRunning_) {
        p_.windowing.KillTimer(w_.window, kNotifyTimer);
        notifyTimerRunning_ = false;
    }
}

void MainTimers::AppendUpdateNowItem() {
    if (w_.shared.settings.TimerInterval == 0) {
        p_.windowing.AppendMenu(w_.shared.state.systemMenu, MF_STRING, kCmdUpdateNow,
                                kUpdateNowText);
    }
}

void MainTimers::ResetUpdateNowItem() {
    const HMENU menu = w_.shared.state.systemMenu;
    p_.windowing.DeleteMenu(menu, kCmdUpdateNow, MF_BYCOMMAND);
    if (w_.shared.settings.TimerInterval <= 0) {
        p_.windowing.AppendMenu(menu, MF_STRING, kCmdUpdateNow, kUpdateNowText);
    }
}

}  // namespace lg
