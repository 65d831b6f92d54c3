// A palette-indexed drawing surface: every pixel is an index into the palette of the file it
// is written to.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace artwork {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

class Canvas {
  public:
    Canvas(int width, int height, std::uint8_t fill)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    std::uint8_t get(int x, int y) const { return pixels_[index(x, y)]; }
    // Points outside the canvas are ignored, so shapes may be clipped freely.
    void set(int x, int y, std::uint8_t colour) {
        if (contains(x, y)) pixels_[index(x, y)] = colour;
    }
    void fillRect(int x, int y, int w, int h, std::uint8_t colour) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) set(i, j, colour);
    }
    void hline(int x0, int x1, int y, std::uint8_t colour) {
        fillRect(x0, y, x1 - x0 + 1, 1, colour);
    }
    void vline(int x, int y0, int y1, std::uint8_t colour) {
        fillRect(x, y0, 1, y1 - y0 + 1, colour);
    }

  private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace artwork
