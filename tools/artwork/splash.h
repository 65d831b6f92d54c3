// The splash picture (16 colours) and the program icon.
#pragma once

#include <vector>

#include "canvas.h"

namespace artwork {

const std::vector<Rgb>& SplashPalette();
Canvas DrawSplash();
// Key colours, like the other 8-bit resources.
Canvas DrawProgramIcon();

}  // namespace artwork
