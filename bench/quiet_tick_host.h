// The tick's host for the tick benchmarks: the window the tick paints, and nothing refreshed or
// ended from the timer.
#pragma once

#include "monitor/sampling_tick.h"

namespace lg::bench {

class QuietTickHost : public TickHost {
  public:
    HWND window = 0;
    HWND MainWindow() override { return window; }
    void RefreshTexts() override {}
    bool EndSessionFromTimer(WPARAM) override { return false; }
};

}  // namespace lg::bench
