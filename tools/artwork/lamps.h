// The lamp images: round, flat, bar and title-strip lamps in their lit, dark and no-light
// forms, each on blue surroundings (the program recolours blue to the panel background).
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace artwork {

struct NamedCanvas {
    std::string name;
    Canvas canvas;
};

std::vector<NamedCanvas> LampImages();

// A round lamp of the given diameter with its top-left corner at (x, y): black outline, white
// highlight, body in the given colour. Shared with the splash and the program icon, which use
// their own palettes.
struct LampColours {
    std::uint8_t outline;
    std::uint8_t body;
    std::uint8_t highlight;
};
void DrawRoundLamp(Canvas& canvas, int x, int y, int diameter, LampColours colours);

}  // namespace artwork
