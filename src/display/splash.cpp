// The splash window shown at start-up: the "SPLASH" bitmap in a bordered popup at the centre of
// the screen, drawn once; timer 4 of the main window destroys it.
#include <cmath>

#include "display/lamp_display_impl.h"

namespace lg {

void LampDisplay::Impl::ShowSplash(HWND owner) {
    Image splash = Load("SPLASH");
    Windowing& w = p.windowing;
    double screenWidth = w.GetSystemMetrics(SM_CXSCREEN);
    double screenHeight = w.GetSystemMetrics(SM_CYSCREEN);
    CreateWindowSpec spec;
    spec.title = "";
    spec.style = WS_POPUP | WS_VISIBLE | WS_BORDER;
    spec.x = static_cast<int>(std::lround(screenWidth / 2 - splash.width / 2.0));
    spec.y = static_cast<int>(std::lround(screenHeight / 2 - splash.height / 2.0));
    spec.width = splash.width + 2;  // the border
    spec.height = splash.height + 2;
    spec.owner = owner;
    state.splash = w.CreateWindow(spec, &splashWindow);
    if (state.splash != 0 && !splash.empty()) w.PaintClient(state.splash, splash);
}

}  // namespace lg
