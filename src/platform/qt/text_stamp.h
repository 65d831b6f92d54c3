// A text as DrawText put it into an image, kept so that drawing the same text again is a copy
// of its pixels: the runs of pixels it set in each row, with their colours. Aliased glyphs and
// the background of the text's cells are opaque, so what a text draws does not depend on what
// lies under it.
#pragma once

#include <QImage>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/image.h"
#include "platform/win_types.h"

namespace lg {

class TextStamp {
  public:
    // What was painted onto a transparent canvas whose top-left lies at origin in the target;
    // nothing when a pixel was painted partly (antialiased), which would mix with what lies
    // under it.
    static std::optional<TextStamp> FromCanvas(const QImage& canvas, Point origin);

    void applyTo(Image& target) const;

  private:
    struct Run {
        int y = 0;
        int x = 0;
        int length = 0;
        std::size_t first = 0;  // into colours_
    };
    std::vector<Run> runs_;
    std::vector<COLORREF> colours_;
};

}  // namespace lg
