// The program's icon for the desktop (menus, task bars, the hicolor icon theme): the drawing of
// ICON_LOGO, a small window with a blue caption over a lamp panel of two rows of three lamps,
// as shapes on a 32 x 32 grid, so that it can be drawn at any size and written as SVG.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace artwork {

struct IconShape {
    enum class Kind { kRect, kCircle };
    Kind kind;
    double x, y, w, h;  // the bounding box on the 32 x 32 grid
    Rgb fill;
    double corner = 0;  // rounded corners of a rectangle
};

constexpr double kIconGrid = 32;

// Back to front. small: the form for 24 pixels and less, with fewer and larger lamps.
std::vector<IconShape> DesktopIconShapes(bool small);

// The scalable form: the large shapes as an SVG document.
std::string DesktopIconSvg();

}  // namespace artwork
