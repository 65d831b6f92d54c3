// Lamps within a display frame of a line change: the driver's line watch reports a change of
// CTS, DSR, DCD or RI, and the first byte of each burst of traffic, as it happens; the lamps show
// it and are painted at once. The sampling tick keeps its own schedule for everything else (logs,
// sounds, rates, captures, automatic exit) and, at its next sample, takes the lamps over again.
#pragma once

#include "main_window/window_context.h"

namespace lg {

class FreshLampWatch {
  public:
    explicit FreshLampWatch(WindowContext& window);

    // At every sample: the lamps have the port as it is now, and the watch is armed for the
    // first byte of the next burst.
    void FollowAtSample();
    // The watched port's line watch ends (a port switch, the close).
    void End();
    // WM_COMMLINES: a report of the line watch.
    void OnCommLines(WPARAM id, LPARAM report);
    // WM_COMMNOTIFY: while notifications are granted they rule TD and RD.
    void YieldTrafficLamps();
    // The panel painted at once, not when the queue is next empty.
    void PaintNow();

  private:
    WindowContext& w_;
    Platform& p_;
};

}  // namespace lg
