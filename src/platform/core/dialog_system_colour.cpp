// The colour dialog and the colours the screen can show.
#include <cstdio>

#include "platform/core/dialog_system.h"

namespace lg {

namespace {

// The 20 colours a palette display always shows.
constexpr COLORREF kStaticPalette[] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192),
    RGB(192, 220, 192), RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164),
    RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255),
};

std::string ColourText(COLORREF colour) {
    char text[32];
    std::snprintf(text, sizeof text, "%u %u %u", GetRValue(colour), GetGValue(colour),
                  GetBValue(colour));
    return text;
}

}  // namespace

bool DialogSystem::ChooseColor(CHOOSECOLOR& record) {
    const COLORREF initial = record.rgbResult;
    const bool chosen = chooser_ && chooser_->choose(record);
    transcript_.colourDialog(ColourText(initial), chosen ? ColourText(record.rgbResult) : "Cancel");
    return chosen;
}

COLORREF DialogSystem::GetNearestColor(HWND, COLORREF colour) {
    colour &= 0x00FFFFFF;
    if (bitsPerPixel_ > 8) return colour;
    COLORREF nearest = kStaticPalette[0];
    long best = -1;
    for (COLORREF candidate : kStaticPalette) {
        const long dr = GetRValue(candidate) - GetRValue(colour);
        const long dg = GetGValue(candidate) - GetGValue(colour);
        const long db = GetBValue(candidate) - GetBValue(colour);
        const long distance = dr * dr + dg * dg + db * db;
        if (best < 0 || distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

}  // namespace lg
