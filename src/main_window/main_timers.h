// The main window's timers: timer 1 samples the port (while sampling is off, the system menu's
// "Update Lamps &Now!" stands in for it), timer 2 pumps the fast TD/RD notifications while the
// driver grants them, timer 4 ends the splash.
#pragma once

#include "main_window/window_context.h"

namespace lg {

class MainTimers {
  public:
    explicit MainTimers(WindowContext& window);

    // Starts a timer at a rate in ticks per second (StartTimer); false when it does not run.
    bool Start(UINT id, int rate);
    // At set-up: timer 1 at the sampling rate, timer 2 (a refusal there ends the program).
    void StartAtSetup();
    // Timer 1 again at the sampling rate, which a port switch may have changed.
    void RestartSampling();
    // While sampling is off, minimising and restoring the window start timer 1 at 18 a second.
    void SampleWhileOff();
    // Timer 4, when the splash is shown.
    void StartSplash();
    // Every timer of the window ends (the close).
    void KillAll();

    // The driver's notifications of the watched port, asked for where they are wanted (fast
    // TD/RD on a sampled serial port), and timer 2 following the answer.
    void EnableNotification();
    // The notifications of the watched port end (before a port switch).
    void EndNotification();
    // Timer 2 only pumps the fast TD/RD notifications: while they are not granted it would wake
    // the program 18 times a second to do nothing, so it runs only while they are.
    void FollowNotification();

    // "Update Lamps &Now!", appended to the system menu while sampling is off.
    void AppendUpdateNowItem();
    // The item again after the sampling rate may have changed.
    void ResetUpdateNowItem();

  private:
    WindowContext& w_;
    Platform& p_;
    // Timer 2 runs while notifications are granted (it was started at set-up, where a refusal
    // ends the program).
    bool notifyTimerRunning_ = false;
    bool notifyTimerRefused_ = false;
};

}  // namespace lg
