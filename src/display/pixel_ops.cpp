#include "display/pixel_ops.h"

#include <algorithm>

namespace lg {

COLORREF GetNearestColor(COLORREF c) {
    return c;
}

void BitBlt(Image& target, int dstX, int dstY, int w, int h, const Image& source, int srcX,
            int srcY) {
    // Clip the rectangle against the source and the target in one go.
    int left = std::max({0, -srcX, -dstX});
    int top = std::max({0, -srcY, -dstY});
    int right = std::min({w, source.width - srcX, target.width - dstX});
    int bottom = std::min({h, source.height - srcY, target.height - dstY});
    if (left >= right || top >= bottom) return;
    for (int y = top; y < bottom; ++y) {
        const COLORREF* from =
            &source.pixels[static_cast<std::size_t>(srcY + y) * source.width + (srcX + left)];
        COLORREF* to =
            &target.pixels[static_cast<std::size_t>(dstY + y) * target.width + (dstX + left)];
        std::copy(from, from + (right - left), to);
    }
}

void StretchBlt(Image& target, int dstX, int dstY, int dstW, int dstH, const Image& source,
                int srcX, int srcY, int srcW, int srcH) {
    if (dstW <= 0 || dstH <= 0 || srcW <= 0 || srcH <= 0) return;
    for (int y = 0; y < dstH; ++y) {
        int sy = srcY + static_cast<int>(static_cast<long long>(y) * srcH / dstH);
        for (int x = 0; x < dstW; ++x) {
            int sx = srcX + static_cast<int>(static_cast<long long>(x) * srcW / dstW);
            if (source.contains(sx, sy)) target.set(dstX + x, dstY + y, source.get(sx, sy));
        }
    }
}

Image CropImage(const Image& image, int w, int h) {
    Image cropped(std::min(w, image.width), std::min(h, image.height));
    BitBlt(cropped, 0, 0, cropped.width, cropped.height, image, 0, 0);
    return cropped;
}

}  // namespace lg
