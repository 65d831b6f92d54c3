#include "desktop_icon.h"

#include <cstdio>

namespace artwork {
namespace {

constexpr Rgb kFrame{0, 0, 0};
constexpr Rgb kCaption{0, 0, 255};
constexpr Rgb kPanel{192, 192, 192};
constexpr Rgb kLight{255, 255, 255};
constexpr Rgb kShade{128, 128, 128};
constexpr Rgb kLit{255, 0, 0};
constexpr Rgb kDark{128, 128, 128};
constexpr Rgb kLabel{0, 0, 255};

using Kind = IconShape::Kind;

void addLamp(std::vector<IconShape>& shapes, double x, double y, double d, double outline,
             bool lit) {
    shapes.push_back({Kind::kCircle, x, y, d, d, kFrame});
    shapes.push_back({Kind::kCircle, x + outline, y + outline, d - 2 * outline, d - 2 * outline,
                      lit ? kLit : kDark});
    // The highlight up and left of the centre, as on the lamp bitmaps.
    const double spot = d * 0.34;
    const double r = d * 0.11;
    shapes.push_back({Kind::kCircle, x + spot - r, y + spot - r, 2 * r, 2 * r, kLight});
}

// The window: frame, caption with its system-menu box, the raised panel. On the small form
// every edge falls on a pixel of the 16-pixel icon.
void addWindow(std::vector<IconShape>& shapes, bool small) {
    const double edge = small ? 2 : 1.5;
    const double captionHeight = small ? 6 : 6.5;
    const double panelTop = edge + captionHeight + (small ? 2 : 1);
    const double bevel = small ? 2 : 1;
    shapes.push_back({Kind::kRect, 0, 0, 32, 32, kFrame, small ? 2 : 2.5});
    shapes.push_back({Kind::kRect, edge, edge, 32 - 2 * edge, captionHeight, kCaption, 0.6});
    if (!small) shapes.push_back({Kind::kRect, 3, 3, 3.5, 3.5, kPanel, 0.4});
    const double w = 32 - 2 * edge;
    const double h = 32 - edge - panelTop;
    shapes.push_back({Kind::kRect, edge, panelTop, w, h, kShade, 0.6});
    shapes.push_back({Kind::kRect, edge, panelTop, w - bevel, h - bevel, kLight, 0.6});
    shapes.push_back(
        {Kind::kRect, edge + bevel, panelTop + bevel, w - 2 * bevel, h - 2 * bevel, kPanel, 0.3});
}

}  // namespace

std::vector<IconShape> DesktopIconShapes(bool small) {
    std::vector<IconShape> shapes;
    addWindow(shapes, small);
    if (small) {
        // One row of two large lamps: still lamps at 16 pixels.
        addLamp(shapes, 6, 14, 10, 2, true);
        addLamp(shapes, 18, 14, 10, 2, false);
        return shapes;
    }
    const bool lit[2][3] = {{true, false, true}, {true, true, false}};
    constexpr double kLamp = 6.2;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            const double x = 5.4 + col * 7.5;
            const double y = 10.8 + row * 9.6;
            addLamp(shapes, x, y, kLamp, 0.75, lit[row][col]);
            shapes.push_back({Kind::kRect, x, y + kLamp + 0.9, kLamp, 1.1, kLabel, 0.55});
        }
    return shapes;
}

std::string DesktopIconSvg() {
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
        "viewBox=\"0 0 32 32\">\n";
    char line[200];
    for (const IconShape& s : DesktopIconShapes(false)) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", s.fill.r, s.fill.g, s.fill.b);
        if (s.kind == Kind::kCircle) {
            std::snprintf(line, sizeof line,
                          "  <circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>\n", s.x + s.w / 2,
                          s.y + s.h / 2, s.w / 2, colour);
        } else {
            std::snprintf(line, sizeof line,
                          "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" "
                          "fill=\"%s\"/>\n",
                          s.x, s.y, s.w, s.h, s.corner, colour);
        }
        svg += line;
    }
    return svg + "</svg>\n";
}

}  // namespace artwork
