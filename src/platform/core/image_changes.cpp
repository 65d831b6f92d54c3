#include "platform/core/image_changes.h"

#include <algorithm>
#include <cstring>

namespace lg {

namespace {

const COLORREF* row(const Image& image, int y) {
    return image.pixels.data() + static_cast<std::size_t>(y) * image.width;
}

COLORREF* row(Image& image, int y) {
    return image.pixels.data() + static_cast<std::size_t>(y) * image.width;
}

bool rowsEqual(const Image& a, const Image& b, int y) {
    return std::memcmp(row(a, y), row(b, y), sizeof(COLORREF) * a.width) == 0;
}

}  // namespace

Rect CopyChanges(const Image& painted, Image& shown) {
    if (painted.width != shown.width || painted.height != shown.height) {
        shown = painted;
        return Rect{0, 0, painted.width, painted.height};
    }
    int top = 0;
    while (top < painted.height && rowsEqual(painted, shown, top)) ++top;
    if (top == painted.height) return Rect{};
    int bottom = painted.height;
    while (rowsEqual(painted, shown, bottom - 1)) --bottom;

    int left = painted.width;
    int right = 0;
    for (int y = top; y < bottom; ++y) {
        const COLORREF* from = row(painted, y);
        const COLORREF* to = row(shown, y);
        const int first =
            static_cast<int>(std::mismatch(from, from + painted.width, to).first - from);
        if (first == painted.width) continue;
        int last = painted.width;
        while (from[last - 1] == to[last - 1]) --last;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    for (int y = top; y < bottom; ++y) {
        std::copy(row(painted, y) + left, row(painted, y) + right, row(shown, y) + left);
    }
    return Rect{left, top, right, bottom};
}

}  // namespace lg
