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

namespace {
// The share of source cells [i, i + 1) that the target cell [t * ratio, (t + 1) * ratio) covers.
double Overlap(int i, double from, double to) {
    return std::max(0.0, std::min<double>(i + 1, to) - std::max<double>(i, from));
}
}  // namespace

Image ScaleImage(const Image& source, int w, int h) {
    if (source.empty() || w <= 0 || h <= 0) return Image{};
    Image scaled(w, h);
    const double rx = static_cast<double>(source.width) / w;
    const double ry = static_cast<double>(source.height) / h;
    for (int y = 0; y < h; ++y) {
        const double y0 = y * ry, y1 = (y + 1) * ry;
        for (int x = 0; x < w; ++x) {
            const double x0 = x * rx, x1 = (x + 1) * rx;
            double r = 0, g = 0, b = 0, total = 0;
            for (int sy = static_cast<int>(y0); sy < source.height && sy < y1; ++sy) {
                const double wy = Overlap(sy, y0, y1);
                for (int sx = static_cast<int>(x0); sx < source.width && sx < x1; ++sx) {
                    const double weight = wy * Overlap(sx, x0, x1);
                    const COLORREF c = source.get(sx, sy);
                    r += weight * GetRValue(c);
                    g += weight * GetGValue(c);
                    b += weight * GetBValue(c);
                    total += weight;
                }
            }
            if (total <= 0) continue;
            scaled.set(x, y,
                       RGB(static_cast<std::uint8_t>(r / total + 0.5),
                           static_cast<std::uint8_t>(g / total + 0.5),
                           static_cast<std::uint8_t>(b / total + 0.5)));
        }
    }
    return scaled;
}

Image CropImage(const Image& image, int w, int h) {
    Image cropped(std::min(w, image.width), std::min(h, image.height));
    BitBlt(cropped, 0, 0, cropped.width, cropped.height, image, 0, 0);
    return cropped;
}

}  // namespace lg
