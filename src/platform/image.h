// A 32-bit image of COLORREF pixels: the work images the program composes and the platform
// shows, draws text into and saves.
#pragma once

#include <vector>

#include "platform/win_types.h"

namespace lg {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row-major, width * height

    Image() = default;
    Image(int w, int h, COLORREF fill = 0)
        : width(w > 0 ? w : 0),
          height(h > 0 ? h : 0),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

    bool empty() const { return width == 0 || height == 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Outside the image: get gives 0 (black), set does nothing.
    COLORREF get(int x, int y) const {
        return contains(x, y) ? pixels[static_cast<std::size_t>(y) * width + x] : 0;
    }
    void set(int x, int y, COLORREF c) {
        if (contains(x, y)) pixels[static_cast<std::size_t>(y) * width + x] = c;
    }
    friend bool operator==(const Image&, const Image&) = default;
};

}  // namespace lg
