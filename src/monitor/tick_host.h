// What the sampling tick asks of the main window it runs in.
#pragma once

#include "platform/win_types.h"

namespace lg {

class TickHost {
  public:
    virtual ~TickHost() = default;
    virtual HWND MainWindow() = 0;
    // Refresh the caption and panel texts.
    virtual void RefreshTexts() = 0;
    // The end-of-session handling, reached from a timer (wParam is the timer id). Returns true
    // when the window was closed.
    virtual bool EndSessionFromTimer(WPARAM timerId) = 0;
    // A sample of the serial port's lines has just been taken into the lamps.
    virtual void LinesSampled() {}
    // The window runs the timer that pumps the notifications only while notifyGranted is on;
    // the tick asks it to follow at every sample (the Setup dialog changes it too).
    virtual void FollowNotification() {}
};

}  // namespace lg
