#include "splash.h"

#include <string>

#include "key_colours.h"
#include "lamps.h"
#include "pixel_font.h"

namespace artwork {
namespace {

enum SplashColour : std::uint8_t {
    kNight,      // the dark blue ground
    kDeepNight,  // the darker band at top and bottom
    kGlowOuter,
    kGlowInner,
    kAmber,  // the name
    kMist,   // the version
    kSilver,
    kChalk,
    kShadow,
    kInk,
    kLampRed,
    kLampDim,
    kLampGlint,
    kLampDimGlint,
    kPanelText,
};

constexpr const char* kProductName = "Lineglow";
constexpr const char* kVersionText = "Version 1.0";

// Marks, around every pixel of the given colour, the pixels within the given distance that
// are still ground.
void Halo(Canvas& canvas, std::uint8_t source, int distance, std::uint8_t colour) {
    const Canvas before = canvas;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (before.get(x, y) != source) continue;
            for (int dy = -distance; dy <= distance; ++dy)
                for (int dx = -distance; dx <= distance; ++dx) {
                    if (dx * dx + dy * dy > distance * distance + 1) continue;
                    const int px = x + dx, py = y + dy;
                    if (canvas.contains(px, py) && before.get(px, py) == kNight &&
                        canvas.get(px, py) == kNight)
                        canvas.set(px, py, colour);
                }
        }
}

void DrawBevelBox(Canvas& canvas, int x, int y, int w, int h) {
    canvas.fillRect(x, y, w, h, kSilver);
    canvas.hline(x, x + w - 1, y, kChalk);
    canvas.vline(x, y, y + h - 1, kChalk);
    canvas.hline(x + 1, x + w - 1, y + h - 1, kShadow);
    canvas.vline(x + w - 1, y + 1, y + h - 1, kShadow);
}

}  // namespace

const std::vector<Rgb>& SplashPalette() {
    static const std::vector<Rgb> palette = {
        {0, 0, 128},     {0, 0, 80},      {56, 40, 120},   {150, 104, 80},
        {255, 214, 96},  {168, 184, 232}, {192, 192, 192}, {255, 255, 255},
        {128, 128, 128}, {0, 0, 0},       {255, 0, 0},     {104, 0, 0},
        {255, 200, 200}, {176, 88, 88},   {0, 0, 96},      {0, 0, 255},
    };
    return palette;
}

Canvas DrawSplash() {
    constexpr int kW = 188, kH = 189;
    Canvas canvas(kW, kH, kNight);
    canvas.fillRect(0, 0, kW, 6, kDeepNight);
    canvas.fillRect(0, kH - 6, kW, 6, kDeepNight);

    const PixelFont& text = TextFont();
    DrawCentred(canvas, text, 0, kW, 30, kProductName, kAmber, 3);
    Halo(canvas, kAmber, 1, kGlowInner);
    Halo(canvas, kAmber, 3, kGlowOuter);
    DrawCentred(canvas, text, 0, kW, 72, kVersionText, kMist);

    // The lamp panel: six lamps, the first row of the program's square panel, some of them lit.
    constexpr int kPanelX = 12, kPanelY = 108, kPanelW = kW - 2 * kPanelX, kPanelH = 52;
    DrawBevelBox(canvas, kPanelX, kPanelY, kPanelW, kPanelH);
    constexpr int kLamps = 6, kDiameter = 15, kPitch = 27;
    const char* labels[kLamps] = {"CTS", "RI", "DCD", "DSR", "TD", "RD"};
    const bool lit[kLamps] = {true, false, true, true, true, false};
    const int firstLamp = kPanelX + (kPanelW - ((kLamps - 1) * kPitch + kDiameter)) / 2;
    for (int c = 0; c < kLamps; ++c) {
        const int x = firstLamp + c * kPitch;
        const LampColours colours = lit[c] ? LampColours{kInk, kLampRed, kLampGlint}
                                           : LampColours{kInk, kLampDim, kLampDimGlint};
        DrawRoundLamp(canvas, x, kPanelY + 10, kDiameter, colours);
        DrawCentred(canvas, BoldFont(), x - 3, kDiameter + 6, kPanelY + 31, labels[c], kPanelText);
    }
    return canvas;
}

Canvas DrawProgramIcon() {
    constexpr int kSize = 32;
    Canvas canvas(kSize, kSize, kGrey);
    // A tiny window: black frame, blue caption, a lamp panel of two rows of three.
    canvas.fillRect(0, 0, kSize, kSize, kBlack);
    canvas.fillRect(1, 1, kSize - 2, 6, kBlue);
    canvas.fillRect(2, 2, 4, 4, kGrey);
    canvas.fillRect(1, 8, kSize - 2, kSize - 9, kGrey);
    canvas.hline(1, kSize - 2, 8, kWhite);
    canvas.vline(1, 8, kSize - 2, kWhite);
    canvas.hline(2, kSize - 2, kSize - 2, kDarkGrey);
    canvas.vline(kSize - 2, 9, kSize - 2, kDarkGrey);
    const bool lit[2][3] = {{true, false, true}, {true, true, false}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            const std::uint8_t body = lit[row][col] ? kRed : kDarkGrey;
            DrawRoundLamp(canvas, 3 + col * 9, 10 + row * 10, 8, {kBlack, body, kWhite});
            canvas.hline(4 + col * 9, 9 + col * 9, 18 + row * 10, kBlue);
        }
    return canvas;
}

}  // namespace artwork
