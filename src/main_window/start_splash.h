// The logo and the start-up sound, while "Show Logo at Startup" is on.
#pragma once

#include "display/lamp_display.h"
#include "main_window/window_context.h"

namespace lg {

// Shows the splash over the window and plays lineglow.wav from the program's folder, when it is
// there, before the set-up goes on. state.splash is the splash window, or 0 when none is shown.
void ShowStartSplash(WindowContext& window, LampDisplay& display);

}  // namespace lg
