// Recolouring of the key-coloured bitmaps to the user's colours. Grey backgrounds become the
// background colour and blue labels the text colour; in lamp images the red body becomes the on
// colour, the green body the off colour and the blue corners the background. White, dark grey
// and black stay as they are.
#pragma once

#include <optional>

#include "platform/image.h"
#include "platform/win_types.h"
#include "settings/port_settings.h"

namespace lg {

enum class RecolourRules {
    Background,  // panels, icon panels, title strips
    Lamp,        // lamp images
};

struct PanelColours {
    COLORREF background;
    COLORREF text;
    COLORREF lightOn;
    COLORREF lightOff;
};

PanelColours ColoursOf(const PortSettings& settings);

// The new colour of a pixel whose displayed colour is c; nothing when no rule matches and the
// pixel keeps its colour.
std::optional<COLORREF> RecolourPixel(RecolourRules rules, COLORREF c, const PanelColours& colours);

// Recolours the w x h rectangle at (0, 0) of image in place; its points outside the image are
// left alone.
void RecolourImage(Image& image, int w, int h, RecolourRules rules, const PanelColours& colours);

}  // namespace lg
