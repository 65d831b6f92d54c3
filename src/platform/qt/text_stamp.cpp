#include "platform/qt/text_stamp.h"

#include <algorithm>

namespace lg {

std::optional<TextStamp> TextStamp::FromCanvas(const QImage& canvas, Point origin) {
    const QImage argb = canvas.format() == QImage::Format_ARGB32_Premultiplied
                            ? canvas
                            : canvas.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    TextStamp stamp;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        int x = 0;
        while (x < argb.width()) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            Run run{origin.y + y, origin.x + x, 0, stamp.colours_.size()};
            for (; x < argb.width() && qAlpha(line[x]) != 0; ++x) {
                if (qAlpha(line[x]) != 255) return std::nullopt;
                stamp.colours_.push_back(RGB(static_cast<std::uint8_t>(qRed(line[x])),
                                             static_cast<std::uint8_t>(qGreen(line[x])),
                                             static_cast<std::uint8_t>(qBlue(line[x]))));
                ++run.length;
            }
            stamp.runs_.push_back(run);
        }
    }
    return stamp;
}

void TextStamp::applyTo(Image& target) const {
    for (const Run& run : runs_) {
        if (run.y < 0 || run.y >= target.height || run.x < 0 || run.x + run.length > target.width)
            continue;
        std::copy_n(
            colours_.begin() + static_cast<std::ptrdiff_t>(run.first), run.length,
            target.pixels.begin() + static_cast<std::ptrdiff_t>(run.y) * target.width + run.x);
    }
}

}  // namespace lg
