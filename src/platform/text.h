// Fonts, font metrics and text drawing into images.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/image.h"
#include "platform/win_types.h"

namespace lg {

using HFONT = std::uint32_t;  // 0: the system font (as captions use)

struct LogFont {
    std::int16_t height = 0;  // character cell height in pixels
    std::int16_t width = 0;
    std::int16_t escapement = 0;
    std::int16_t orientation = 0;
    std::int16_t weight = 0;  // 0: default
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;  // at most 31 characters
    // This platform's own addition: when above 0, the glyphs of capitals, digits and the
    // punctuation of status texts stay within this many rows from the top of the cell, so that
    // a caller that shows only that part of a line still shows them whole. The cell (tmHeight)
    // stays height; the face is the largest that fits.
    std::int16_t inkRows = 0;
};

struct TextMetrics {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
};

constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOPREFIX = 0x0800;

class TextRenderer {
  public:
    virtual ~TextRenderer() = default;
    virtual HFONT CreateFontIndirect(const LogFont& font) = 0;
    virtual void DeleteFont(HFONT font) = 0;
    virtual TextMetrics GetTextMetrics(HFONT font) = 0;
    virtual Size GetTextExtent(HFONT font, std::string_view text) = 0;
    // Draws text at the rectangle's top-left, clipped to it and to the image, with the
    // background colour filling the text's own cells. Returns the text height.
    virtual int DrawText(Image& target, HFONT font, std::string_view text, const Rect& rect,
                         UINT format, COLORREF background, COLORREF foreground) = 0;
};

}  // namespace lg
