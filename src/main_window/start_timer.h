// Starting one of the main window's timers at a rate given in ticks per second.
#pragma once

#include "platform/windowing.h"

namespace lg {

// round(1000 / rate) milliseconds, halves away from zero, and at least 1 ms (a rate above 2000
// a second would round to no period at all); 0 for a rate of 0 or less.
UINT TimerPeriod(int rate);

// Starts the timer. When no timer is left the user is told the program will end, WM_QUIT is
// posted to the window and WM_CLOSE to its owner. A rate of 0 or less starts nothing. Returns
// whether the timer runs.
bool StartTimer(Windowing& windowing, HWND window, UINT id, int rate);

}  // namespace lg
