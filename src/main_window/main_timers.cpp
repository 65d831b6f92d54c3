// Timer 2 only pumps the fast TD/RD notifications: while they are not granted it would wake
// the program 18 times a second to do nothing, so it runs only while they are.
#include "main_window/monitor_window.h"
#include "main_window/start_timer.h"

namespace lg {

void MonitorWindow::FollowNotification() {
    if (notifyTimerRefused_ || closed_ || !window_) return;
    const bool granted = shared_.state.notifyGranted;
    if (granted && !notifyTimerRunning_) {
        notifyTimerRunning_ = StartTimer(p_.windowing, window_, kNotifyTimer, kNotifyRate);
        notifyTimerRefused_ = !notifyTimerRunning_;
    } else if (!granted && notifyTimerRunning_) {
        p_.windowing.KillTimer(window_, kNotifyTimer);
        notifyTimerRunning_ = false;
    }
}

}  // namespace lg
