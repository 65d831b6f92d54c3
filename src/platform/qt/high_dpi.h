// HiDPI screens: Qt draws the windows at a whole device pixel ratio (2 or 3, never 1.5), so that
// every pixel of the lamp bitmaps becomes a sharp block of device pixels. Called before the
// application object is made.
#pragma once

namespace lg {

void UseWholeDevicePixelRatios();

}  // namespace lg
