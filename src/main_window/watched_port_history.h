// The history of the watched port: recorded at every sample of its lines, shown by the system
// menu's "&History..." in the platform's history window, which the monitor tells once a second
// while it is open.
#pragma once

#include <cstdint>

#include "history/port_history.h"
#include "main_window/window_context.h"
#include "monitor/call_log.h"

namespace lg {

class WatchedPortHistory {
  public:
    // log: the call logs, whose files the history window opens.
    WatchedPortHistory(WindowContext& window, CallLog& log);

    // A history of the port watched now (at set-up and after a switch), shown in the window.
    void Restart();
    // "&History...".
    void Open();
    // The lines of the lamps go into the history; DTR and RTS, which the lamps show only in the
    // modem layouts, are read once a second otherwise, and at once with readControlLines (after
    // the user set them).
    void Record(bool readControlLines);
    // The history window is hidden and lets go of the history (the close).
    void Leave();

  private:
    WindowContext& w_;
    Platform& p_;
    CallLog& log_;
    PortHistory history_;
    std::uint8_t controlLines_ = 0;  // DTR and RTS as last read, outside the modem layouts
};

}  // namespace lg
