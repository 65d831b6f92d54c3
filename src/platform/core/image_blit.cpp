#include "platform/core/image_blit.h"

#include <cstdint>

namespace lg {

void PasteImage(Image& target, Point at, const Image& source) {
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) target.set(at.x + x, at.y + y, source.get(x, y));
    }
}

Image StretchImage(const Image& source, Size size) {
    if (size.cx == source.width && size.cy == source.height) return source;
    Image stretched(size.cx, size.cy);
    if (source.empty()) return stretched;
    for (int y = 0; y < stretched.height; ++y) {
        const int sy = static_cast<int>(static_cast<std::int64_t>(y) * source.height / size.cy);
        for (int x = 0; x < stretched.width; ++x) {
            const int sx = static_cast<int>(static_cast<std::int64_t>(x) * source.width / size.cx);
            stretched.set(x, y, source.get(sx, sy));
        }
    }
    return stretched;
}

}  // namespace lg
