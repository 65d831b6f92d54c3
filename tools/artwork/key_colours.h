// The key colours of the 8-bit resources. The program recolours by colour ranges: grey becomes
// the background, blue the text (or, in lamp images, the background around the lamp), red the
// lit and green the dark lamp body; white, dark grey and black stay as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace artwork {

enum Key : std::uint8_t { kBlack, kDarkGrey, kGrey, kWhite, kBlue, kRed, kGreen };

inline const std::vector<Rgb>& KeyPalette() {
    static const std::vector<Rgb> palette = {
        {0, 0, 0},   {128, 128, 128}, {192, 192, 192}, {255, 255, 255},
        {0, 0, 255}, {255, 0, 0},     {0, 255, 0},
    };
    return palette;
}

}  // namespace artwork
