#include "display/panel_frame.h"

#include <span>

#include "display/key_colours.h"
#include "display/pixel_ops.h"

namespace lg {

namespace {

constexpr COLORREF kGrey = kKeyDarkGrey;
constexpr COLORREF kWhite = kKeyWhite;
constexpr COLORREF kBlack = kKeyBlack;

// A coordinate counted from the start (0, 1, ...) or back from the far edge (r - 1, b - 2, ...).
struct Place {
    bool fromFarEdge;
    int distance;
    int at(int farEdge) const { return fromFarEdge ? farEdge - distance : distance; }
};
constexpr Place Near(int d) {
    return Place{false, d};
}
constexpr Place Far(int d) {
    return Place{true, d};
}

enum class StrokeKind { Row, Column, Pixel };

// Rows are given by y, columns by x, pixels by both.
struct Stroke {
    StrokeKind kind;
    Place x;
    Place y;
    COLORREF colour;
};

constexpr Stroke Row(Place y, COLORREF c) {
    return Stroke{StrokeKind::Row, Near(0), y, c};
}
constexpr Stroke Column(Place x, COLORREF c) {
    return Stroke{StrokeKind::Column, x, Near(0), c};
}
constexpr Stroke Pixel(Place x, Place y, COLORREF c) {
    return Stroke{StrokeKind::Pixel, x, y, c};
}

// In each table the rows come before the columns, so at the corners the columns win.
constexpr Stroke kPanelRecessed[] = {
    Row(Near(0), kGrey),           Row(Near(1), kGrey),    Row(Far(1), kWhite),
    Row(Far(2), kWhite),           Column(Near(0), kGrey), Column(Near(1), kGrey),
    Column(Far(1), kWhite),        Column(Far(2), kWhite), Pixel(Near(1), Far(1), kWhite),
    Pixel(Far(2), Near(0), kGrey),
};
constexpr Stroke kPanelRaised[] = {
    Row(Near(0), kWhite),
    Row(Near(1), kWhite),
    Row(Far(1), kGrey),
    Row(Far(2), kGrey),
    Column(Near(0), kWhite),
    Column(Near(1), kWhite),
    Column(Far(1), kGrey),
    Column(Far(2), kGrey),
    Pixel(Near(1), Far(1), kGrey),
    Pixel(Far(2), Near(0), kWhite),
};
constexpr Stroke kIconNormal[] = {
    Row(Near(0), kBlack),
    Row(Far(1), kBlack),
    Column(Near(0), kBlack),
    Column(Far(1), kBlack),
};
constexpr Stroke kIconRecessed[] = {
    Row(Near(0), kBlack),
    Row(Far(1), kWhite),
    Column(Near(0), kBlack),
    Column(Far(1), kWhite),
};
constexpr Stroke kIconRaised[] = {
    Row(Far(1), kBlack),
    Row(Near(0), kWhite),
    Column(Far(1), kBlack),
    Column(Near(0), kWhite),
};

void Draw(Image& image, int r, int b, std::span<const Stroke> strokes) {
    for (const Stroke& s : strokes) {
        switch (s.kind) {
            case StrokeKind::Row:
                for (int x = 0; x <= r; ++x) SetPixel(image, x, s.y.at(b), s.colour);
                break;
            case StrokeKind::Column:
                for (int y = 0; y <= b; ++y) SetPixel(image, s.x.at(r), y, s.colour);
                break;
            case StrokeKind::Pixel:
                SetPixel(image, s.x.at(r), s.y.at(b), s.colour);
                break;
        }
    }
}

}  // namespace

void DrawPanelFrame(Image& panel, int r, int b, int mode) {
    if (mode == 1) Draw(panel, r, b, kPanelRecessed);
    if (mode == 2) Draw(panel, r, b, kPanelRaised);
}

void DrawIconFrame(Image& icon, int r, int b, int mode) {
    static constexpr std::span<const Stroke> kByMode[] = {kIconNormal, kIconRecessed, kIconRaised};
    if (mode >= 0 && mode <= 2) Draw(icon, r, b, kByMode[mode]);
}

void DrawEtchedSeparator(Image& panel, int r) {
    for (int x = 1; x <= r - 2; ++x) {
        SetPixel(panel, x, 22, kGrey);
        SetPixel(panel, x, 23, kWhite);
    }
}

}  // namespace lg
