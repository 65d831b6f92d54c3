// Fonts, metrics and text drawing into our images, through Qt. Texts are Windows ANSI bytes
// and are drawn as Latin-1; glyphs are drawn without antialiasing. A text drawn again with
// the same font, place and colours (the panel's text lines at every paint) is not drawn
// afresh: the pixels it set the first time are copied.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qt_fonts.h"
#include "platform/qt/text_stamp.h"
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
    struct Drawn {
        HFONT font = 0;
        UINT format = 0;
        COLORREF background = 0;
        COLORREF foreground = 0;
        Rect rect;
        int targetWidth = 0;
        int targetHeight = 0;
        std::string text;
        int height = 0;
        std::optional<TextStamp> stamp;  // none: drawn into the target every time
        std::uint64_t lastUse = 0;
    };
    static constexpr std::size_t kRememberedTexts = 32;

    // A font is made when it is first used: loading a face is the dearest part of start-up.
    struct LazyFont {
        LogFont logFont;
        std::optional<QtFont> built;
    };

    // Font 0, and any font that no longer exists, is the system font.
    const QtFont& fontOf(HFONT font);
    Drawn* findDrawn(HFONT font, std::string_view text, const Rect& rect, UINT format,
                     COLORREF background, COLORREF foreground, const Image& target);
    Drawn& remember(Drawn drawn);

    std::map<HFONT, LazyFont> fonts_;
    HFONT next_ = 1;
    std::vector<Drawn> drawn_;
    std::uint64_t uses_ = 0;
};

}  // namespace lg
