// Fonts, metrics and text drawing into our images, through Qt. Texts are Windows ANSI bytes
// and are drawn as Latin-1; glyphs are drawn without antialiasing.
#pragma once

#include <map>

#include "platform/qt/qt_fonts.h"
#include "platform/text.h"

namespace lg {

class QtTextRenderer final : public TextRenderer {
  public:
    HFONT CreateFontIndirect(const LogFont& font) override;
    void DeleteFont(HFONT font) override;
    TextMetrics GetTextMetrics(HFONT font) override;
    Size GetTextExtent(HFONT font, std::string_view text) override;
    int DrawText(Image& target, HFONT font, std::string_view text, const Rect& rect, UINT format,
                 COLORREF background, COLORREF foreground) override;

  private:
    // Font 0, and any font that no longer exists, is the system font.
    const QtFont& fontOf(HFONT font) const;

    std::map<HFONT, QtFont> fonts_;
    HFONT next_ = 1;
};

}  // namespace lg
