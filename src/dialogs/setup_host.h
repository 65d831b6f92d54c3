// What the setup dialogs ask of the main window they were opened from.
#pragma once

#include "platform/win_types.h"

namespace lg {

class SetupHost {
  public:
    virtual ~SetupHost() = default;
    virtual HWND MainWindow() = 0;
    // Starts a timer of the main window at rate ticks a second. When no timer is left the user
    // is told and the program ends; false then.
    virtual bool StartMainTimer(UINT id, int rate) = 0;
    // Sends the modem init string now (the message of a failure is shown on owner).
    virtual void SendInitStringNow(HWND owner) = 0;
    // Refreshes the main window's caption and panel texts.
    virtual void RefreshTexts() = 0;
    // Runs the Comm Port Summary dialog over parent.
    virtual void OpenPortSummary(HWND parent) = 0;
};

}  // namespace lg
