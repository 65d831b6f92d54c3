#include "display/recolour.h"

#include <gtest/gtest.h>

#include "display/bitmap_resource.h"
#include "display/key_colours.h"
#include "display/pixel_ops.h"

namespace lg {
namespace {

constexpr PanelColours kColours{RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)};

TEST(RecolourPixel, RuleTableBoundaries) {
    using R = RecolourRules;
    struct Case {
        R rules;
        COLORREF in;
        std::optional<COLORREF> out;
    };
    for (const Case& c : {
             Case{R::Background, kKeyGrey, kColours.background},
             Case{R::Background, RGB(151, 239, 151), kColours.background},
             Case{R::Background, RGB(150, 192, 192), std::nullopt},
             Case{R::Background, RGB(192, 192, 240), std::nullopt},
             Case{R::Background, kKeyBlue, kColours.text},
             Case{R::Background, RGB(99, 99, 129), kColours.text},
             Case{R::Background, RGB(99, 99, 128), std::nullopt},
             Case{R::Background, kKeyRed, std::nullopt},
             Case{R::Background, kKeyWhite, std::nullopt},
             Case{R::Background, kKeyDarkGrey, std::nullopt},
             Case{R::Background, kKeyBlack, std::nullopt},
             Case{R::Lamp, kKeyRed, kColours.lightOn},
             Case{R::Lamp, RGB(128, 99, 99), kColours.lightOn},
             Case{R::Lamp, RGB(127, 0, 0), std::nullopt},
             Case{R::Lamp, kKeyBlue, kColours.background},
             Case{R::Lamp, RGB(0, 0, 128), kColours.background},
             Case{R::Lamp, kKeyGreen, kColours.lightOff},
             Case{R::Lamp, kKeyGrey, std::nullopt},
             Case{R::Lamp, kKeyWhite, std::nullopt},
             Case{R::Lamp, kKeyBlack, std::nullopt},
         }) {
        EXPECT_EQ(RecolourPixel(c.rules, c.in, kColours), c.out) << std::hex << c.in;
    }
}

TEST(RecolourImage, LeavesPointsOfTheRectangleOutsideTheBitmapAndBeyondIt) {
    // A title lamp is 12 x 7 but recoloured over 11 x 8.
    Image lamp(12, 7, kKeyRed);
    RecolourImage(lamp, 11, 8, RecolourRules::Lamp, kColours);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 11; ++x) EXPECT_EQ(lamp.get(x, y), kColours.lightOn);
        EXPECT_EQ(lamp.get(11, y), kKeyRed);
    }
}

// Each pixel of a resource after recolouring, by its key colour in the resource.
void ExpectRecoloured(std::string_view name, int w, int h, RecolourRules rules,
                      const PanelColours& colours,
                      std::initializer_list<std::pair<COLORREF, COLORREF>> mapping) {
    std::optional<Image> original = LoadBitmap(name);
    ASSERT_TRUE(original) << name;
    Image image = *original;
    RecolourImage(image, w, h, rules, colours);
    std::map<COLORREF, int> seen;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            COLORREF before = original->get(x, y);
            for (auto [from, to] : mapping) {
                if (before == from) {
                    ++seen[from];
                    ASSERT_EQ(image.get(x, y), to) << name << " at " << x << "," << y;
                }
            }
        }
    }
    for (auto [from, to] : mapping)
        EXPECT_GT(seen[from], 0) << name << " has no " << std::hex << from;
}

TEST(RecolourResources, LightColorOnGreenGivesGreenBodiesKeepingHighlightAndOutline) {
    PanelColours colours{kKeyGrey, kKeyBlack, kKeyGreen, kKeyDarkGrey};
    for (const char* name : {"LIGHTON_R", "LIGHTON_LARGE_R", "LIGHTON_Modem_F"}) {
        ExpectRecoloured(name, 20, 20, RecolourRules::Lamp, colours,
                         {{kKeyRed, kKeyGreen}, {kKeyWhite, kKeyWhite}, {kKeyBlack, kKeyBlack}});
    }
}

TEST(RecolourResources, BackgroundColorWhiteTurnsGreyAndLampCornersWhite) {
    PanelColours colours{kKeyWhite, kKeyBlack, kKeyRed, kKeyDarkGrey};
    ExpectRecoloured("SQUARE", 100, 70, RecolourRules::Background, colours,
                     {{kKeyGrey, kKeyWhite}});
    ExpectRecoloured("LIGHTOFF_R", 12, 12, RecolourRules::Lamp, colours,
                     {{kKeyBlue, kKeyWhite}, {kKeyGreen, kKeyDarkGrey}, {kKeyBlack, kKeyBlack}});
    // The bevel of the recessed strip keeps its dark grey.
    ExpectRecoloured("TITLE1", 94, 18, RecolourRules::Background, colours,
                     {{kKeyGrey, kKeyWhite}, {kKeyDarkGrey, kKeyDarkGrey}});
}

TEST(RecolourResources, TextColorRedTurnsTheLabelsRed) {
    PanelColours colours{kKeyGrey, kKeyRed, kKeyRed, kKeyDarkGrey};
    ExpectRecoloured("SQUARE", 100, 70, RecolourRules::Background, colours, {{kKeyBlue, kKeyRed}});
    ExpectRecoloured("TITLE0", 94, 18, RecolourRules::Background, colours,
                     {{kKeyBlue, kKeyRed}, {kKeyBlack, kKeyBlack}});
    ExpectRecoloured("COURIER", 173, 27, RecolourRules::Background, colours, {{kKeyBlue, kKeyRed}});
}

TEST(PixelOps, BitBltClipsAgainstBothImages) {
    Image source(4, 3, kKeyRed);
    source.set(0, 0, kKeyBlue);
    Image target(5, 5, kKeyBlack);
    BitBlt(target, -1, 3, 4, 3, source, 0, 0);
    // Source column 0 falls left of the target, rows 2.. below it.
    EXPECT_EQ(target.get(0, 3), kKeyRed);
    EXPECT_EQ(target.get(2, 4), kKeyRed);
    EXPECT_EQ(target.get(3, 4), kKeyBlack);
    EXPECT_EQ(target.get(0, 2), kKeyBlack);
    // A rectangle larger than the source copies only what the source has.
    Image wide(8, 2, kKeyBlack);
    BitBlt(wide, 2, 0, 10, 10, source, 1, 1);
    EXPECT_EQ(wide.get(2, 0), kKeyRed);
    EXPECT_EQ(wide.get(4, 1), kKeyRed);
    EXPECT_EQ(wide.get(5, 0), kKeyBlack);
}

TEST(PixelOps, StretchBltScalesOntoTheTargetRectangle) {
    Image source(2, 1);
    source.set(0, 0, kKeyRed);
    source.set(1, 0, kKeyBlue);
    Image target(5, 3, kKeyBlack);
    StretchBlt(target, 1, 0, 4, 2, source, 0, 0, 2, 1);
    EXPECT_EQ(target.get(0, 0), kKeyBlack);
    EXPECT_EQ(target.get(1, 0), kKeyRed);
    EXPECT_EQ(target.get(2, 1), kKeyRed);
    EXPECT_EQ(target.get(3, 0), kKeyBlue);
    EXPECT_EQ(target.get(4, 1), kKeyBlue);
    EXPECT_EQ(target.get(4, 2), kKeyBlack);
}

TEST(PixelOps, NearestColourOfATrueColourScreenIsTheColourItself) {
    EXPECT_EQ(GetNearestColor(RGB(1, 2, 3)), RGB(1, 2, 3));
}

}  // namespace
}  // namespace lg
