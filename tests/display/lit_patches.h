// The lit lamps of a picture: the patches of pixels in the light colour of a fresh section
// (red, drawn smaller or larger as it may be), each with the rectangle it covers.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/image.h"

namespace lg::test {

struct Patch {
    int left, top, right, bottom;  // inclusive
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Nearer to the light colour (red) than to the dark one and the background (greys).
inline bool Lit(COLORREF c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return r > 110 && r > 2 * g && r > 2 * b;
}

// The patches of lit pixels that touch, at a side or a corner.
inline std::vector<Patch> LitPatches(const Image& image) {
    std::vector<Patch> patches;
    std::vector<bool> seen(image.pixels.size(), false);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto at = static_cast<std::size_t>(y * image.width + x);
            if (seen[at] || !Lit(image.get(x, y))) continue;
            Patch patch{x, y, x, y};
            std::vector<std::pair<int, int>> todo{{x, y}};
            seen[at] = true;
            while (!todo.empty()) {
                const auto [px, py] = todo.back();
                todo.pop_back();
                patch = {std::min(patch.left, px), std::min(patch.top, py),
                         std::max(patch.right, px), std::max(patch.bottom, py)};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (!image.contains(nx, ny)) continue;
                        const auto next = static_cast<std::size_t>(ny * image.width + nx);
                        if (seen[next] || !Lit(image.get(nx, ny))) continue;
                        seen[next] = true;
                        todo.push_back({nx, ny});
                    }
            }
            patches.push_back(patch);
        }
    }
    return patches;
}

}  // namespace lg::test
