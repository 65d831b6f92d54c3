#include "display/recolour.h"

#include <algorithm>
#include <span>

#include "display/pixel_ops.h"

namespace lg {

namespace {

// Channel values low ... high, both included.
struct ChannelRange {
    int low;
    int high;
    bool holds(int v) const { return v >= low && v <= high; }
};

constexpr ChannelRange kBelow100{0, 99};
constexpr ChannelRange kLightGrey{151, 239};  // 150 < v < 240
constexpr ChannelRange kAbove128{129, 255};
constexpr ChannelRange kFrom128{128, 255};

struct Rule {
    ChannelRange red;
    ChannelRange green;
    ChannelRange blue;
    COLORREF PanelColours::*colour;
};

// The first rule that matches wins.
constexpr Rule kBackgroundRules[] = {
    {kLightGrey, kLightGrey, kLightGrey, &PanelColours::background},
    {kBelow100, kBelow100, kAbove128, &PanelColours::text},
};
constexpr Rule kLampRules[] = {
    {kFrom128, kBelow100, kBelow100, &PanelColours::lightOn},
    {kBelow100, kBelow100, kFrom128, &PanelColours::background},
    {kBelow100, kFrom128, kBelow100, &PanelColours::lightOff},
};

}  // namespace

PanelColours ColoursOf(const PortSettings& settings) {
    return PanelColours{static_cast<COLORREF>(settings.BackgroundColor),
                        static_cast<COLORREF>(settings.TextColor),
                        static_cast<COLORREF>(settings.LightColorOn),
                        static_cast<COLORREF>(settings.LightColorOff)};
}

std::optional<COLORREF> RecolourPixel(RecolourRules rules, COLORREF c,
                                      const PanelColours& colours) {
    std::span<const Rule> table = rules == RecolourRules::Background
                                      ? std::span<const Rule>(kBackgroundRules)
                                      : std::span<const Rule>(kLampRules);
    for (const Rule& rule : table) {
        if (rule.red.holds(GetRValue(c)) && rule.green.holds(GetGValue(c)) &&
            rule.blue.holds(GetBValue(c))) {
            return colours.*rule.colour;
        }
    }
    return std::nullopt;
}

void RecolourImage(Image& image, int w, int h, RecolourRules rules, const PanelColours& colours) {
    int right = std::min(w, image.width);
    int bottom = std::min(h, image.height);
    for (int x = 0; x < right; ++x) {
        for (int y = 0; y < bottom; ++y) {
            COLORREF shown = GetNearestColor(GetPixel(image, x, y));
            if (auto colour = RecolourPixel(rules, shown, colours)) SetPixel(image, x, y, *colour);
        }
    }
}

}  // namespace lg
