// Our own bitmap fonts for the labels and the splash, drawn one pixel per '#'.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace artwork {

struct Glyph {
    std::vector<std::string> rows;  // '#' is ink; every row as wide as the glyph
    int width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
};

struct PixelFont {
    int height = 0;   // rows of the tallest glyph, descenders included
    int spacing = 1;  // blank columns between glyphs
    std::map<char, Glyph> glyphs;
};

// 3 x 5 capitals, digits and a few small letters: the tiny and small labels.
const PixelFont& TinyFont();
// 6 x 9 bold capitals: the labels of the large-lamp panels and the splash lamps.
const PixelFont& BoldFont();
// 5 x 7 letters with descenders: headings and the splash texts.
const PixelFont& TextFont();

// Width in pixels of text drawn at the given scale; throws for a character the font lacks.
int TextWidth(const PixelFont& font, std::string_view text, int scale = 1);
void DrawText(Canvas& canvas, const PixelFont& font, int x, int y, std::string_view text,
              std::uint8_t colour, int scale = 1);
// Draws text horizontally centred in the span left ... left + width - 1; when the centre falls
// between two pixels, the text goes half a pixel to the left.
void DrawCentred(Canvas& canvas, const PixelFont& font, int left, int width, int y,
                 std::string_view text, std::uint8_t colour, int scale = 1);

}  // namespace artwork
