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
    // notifyGranted changed: the window runs the timer that pumps the notifications only while
    // they are granted.
    virtual void NotificationChanged() {}
};

}  // namespace lg
