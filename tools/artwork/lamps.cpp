#include "lamps.h"

#include <algorithm>
#include <functional>

#include "key_colours.h"

namespace artwork {
namespace {

enum class Light { kOn, kOff, kNone };

std::uint8_t BodyOf(Light light) {
    return light == Light::kOn ? kRed : light == Light::kOff ? kGreen : kBlue;
}

// Pixel (i, j) of a circle of the given diameter whose bounding box starts at (0, 0).
bool InCircle(int i, int j, int diameter) {
    const double r = diameter / 2.0;
    const double dx = i + 0.5 - r;
    const double dy = j + 0.5 - r;
    return dx * dx + dy * dy <= r * r;
}

// Pixel (i, j) of a w x h rectangle whose corners are cut by the given number of pixels
// (1: the corner pixel; 2: the corner and its two neighbours).
bool InRoundedRect(int i, int j, int w, int h, int cut) {
    if (i < 0 || j < 0 || i >= w || j >= h) return false;
    const int fromSide = std::min(i, w - 1 - i);
    const int fromEnd = std::min(j, h - 1 - j);
    return fromSide + fromEnd >= cut;
}

using Shape = std::function<bool(int, int)>;

Shape Circle(int diameter) {
    return [=](int i, int j) {
        return i >= 0 && j >= 0 && i < diameter && j < diameter && InCircle(i, j, diameter);
    };
}

// Fills a shape: pixels with a neighbour outside become the outline, the rest the body.
void DrawShape(Canvas& canvas, int x, int y, int w, int h, const Shape& inside,
               std::uint8_t outline, std::uint8_t body) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            if (!inside(i, j)) continue;
            const bool edge =
                !inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) || !inside(i, j + 1);
            canvas.set(x + i, y + j, edge ? outline : body);
        }
}

// A cross from corner to corner of a w x h area (the inside of a no-light lamp).
void DrawCross(Canvas& canvas, int x, int y, int w, int h) {
    for (int i = 0; i < w; ++i) {
        const int j = (2 * i * (h - 1) + (w - 1)) / (2 * (w - 1));  // rounded
        canvas.set(x + i, y + j, kBlack);
        canvas.set(x + w - 1 - i, y + j, kBlack);
    }
}

Canvas RoundLamp(int w, int h, int diameter, Light light) {
    Canvas canvas(w, h, kBlue);
    if (light == Light::kNone) {
        DrawShape(canvas, 0, 0, diameter, diameter, Circle(diameter), kBlack, kBlue);
        const int margin = diameter / 4;
        DrawCross(canvas, margin, margin, diameter - 2 * margin, diameter - 2 * margin);
        return canvas;
    }
    DrawRoundLamp(canvas, 0, 0, diameter, {kBlack, BodyOf(light), kWhite});
    return canvas;
}

// A flat lamp: a rectangle with cut corners and a short white glint at its upper left.
Canvas FlatLamp(int w, int h, int bodyW, int bodyH, Light light) {
    Canvas canvas(w, h, kBlue);
    const int cut = bodyW >= 16 ? 2 : 1;
    const Shape shape = [=](int i, int j) { return InRoundedRect(i, j, bodyW, bodyH, cut); };
    DrawShape(canvas, 0, 0, bodyW, bodyH, shape, kBlack, BodyOf(light));
    if (light == Light::kNone) {
        DrawCross(canvas, 2, 2, bodyW - 4, bodyH - 4);
        return canvas;
    }
    const int glint = bodyW >= 16 ? 4 : 2;
    canvas.hline(2, 1 + glint, 2, kWhite);
    canvas.vline(2, 2, 1 + glint, kWhite);
    return canvas;
}

// A bar lamp of the parallel panels: white top and left, black bottom and right.
Canvas BarLamp(int w, int h, Light light) {
    Canvas canvas(w, h, BodyOf(light));
    canvas.hline(0, w - 1, 0, kWhite);
    canvas.vline(0, 0, h - 1, kWhite);
    canvas.hline(1, w - 1, h - 1, kBlack);
    canvas.vline(w - 1, 0, h - 1, kBlack);
    return canvas;
}

// A title-strip lamp: a black-framed bar. Its rightmost column lies outside the program's
// recolour rectangle, so it must stay black.
Canvas TitleLamp(Light light) {
    constexpr int kW = 12, kH = 7;
    Canvas canvas(kW, kH, kBlack);
    canvas.fillRect(1, 1, kW - 2, kH - 2, BodyOf(light));
    if (light == Light::kNone) {
        for (int j = 1; j < kH - 1; ++j)
            for (int i = 1; i < kW - 1; ++i)
                if ((i + j) % 3 == 0) canvas.set(i, j, kBlack);
        return canvas;
    }
    canvas.hline(2, 3, 2, kWhite);
    return canvas;
}

}  // namespace

void DrawRoundLamp(Canvas& canvas, int x, int y, int diameter, LampColours colours) {
    const Shape circle = Circle(diameter);
    DrawShape(canvas, x, y, diameter, diameter, circle, colours.outline, colours.body);
    // The highlight: a small spot up and left of the centre, clear of the outline.
    const double spot = diameter * 0.32;
    const double radius = diameter * 0.09 + 0.45;
    auto interior = [&](int i, int j) {
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di)
                if (!circle(i + di, j + dj)) return false;
        return true;
    };
    for (int j = 0; j < diameter; ++j)
        for (int i = 0; i < diameter; ++i) {
            const double dx = i + 0.5 - spot;
            const double dy = j + 0.5 - spot;
            if (dx * dx + dy * dy <= radius * radius && interior(i, j))
                canvas.set(x + i, y + j, colours.highlight);
        }
}

std::vector<NamedCanvas> LampImages() {
    std::vector<NamedCanvas> images;
    auto add = [&](const char* on, const char* off, const char* none,
                   const std::function<Canvas(Light)>& make) {
        images.push_back({on, make(Light::kOn)});
        images.push_back({off, make(Light::kOff)});
        if (none) images.push_back({none, make(Light::kNone)});
    };
    // The no-light images of these layouts show lines that the port cannot tell.
    add("LIGHTON_R", "LIGHTOFF_R", "NOLIGHT_R", [](Light l) { return RoundLamp(11, 12, 11, l); });
    add("LIGHTON_F", "LIGHTOFF_F", "NOLIGHT_F",
        [](Light l) { return FlatLamp(11, 12, 11, 11, l); });
    add("LIGHTON_LARGE_R", "LIGHTOFF_LARGE_R", "NOLIGHT_LARGE_R",
        [](Light l) { return RoundLamp(20, 20, 20, l); });
    add("LIGHTON_LARGE_F", "LIGHTOFF_LARGE_F", "NOLIGHT_LARGE_F",
        [](Light l) { return FlatLamp(20, 20, 20, 20, l); });
    add("LIGHTON_Modem_R", "LIGHTOFF_Modem_R", "NOLIGHT_Modem_R",
        [](Light l) { return RoundLamp(12, 12, 12, l); });
    add("LIGHTON_Modem_F", "LIGHTOFF_Modem_F", "NOLIGHT_Modem_F",
        [](Light l) { return FlatLamp(10, 11, 10, 11, l); });
    add("LIGHTON_Parallel", "LIGHTOFF_Parallel", nullptr,
        [](Light l) { return BarLamp(10, 6, l); });
    add("LIGHTON_Parallel_Small", "LIGHTOFF_Parallel_Small", nullptr,
        [](Light l) { return BarLamp(9, 4, l); });
    add("LIGHTON_Title_F", "LIGHTOFF_Title_F", "NOLIGHT_Title", TitleLamp);
    return images;
}

}  // namespace artwork
