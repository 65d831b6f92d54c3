#include "display/recolour.h"

#include <gtest/gtest.h>

#include "display/bitmap_resource.h"
#include "display/pixel_ops.h"

namespace lg {
namespace {

constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);

constexpr PanelColours kColours{RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)};

TEST(RecolourPixel, RuleTableBoundaries) {
    using R = RecolourRules;
    struct Case {
        R rules;
        COLORREF in;
        std::optional<COLORREF> out;
    };
    for (const Case& c : {
             Case{R::Background, kGrey, kColours.background},
             Case{R::Background, RGB(151, 239, 151), kColours.background},
             Case{R::Background, RGB(150, 192, 192), std::nullopt},
             Case{R::Background, RGB(192, 192, 240), std::nullopt},
             Case{R::Background, kBlue, kColours.text},
             Case{R::Background, RGB(99, 99, 129), kColours.text},
             Case{R::Background, RGB(99, 99, 128), std::nullopt},
             Case{R::Background, kRed, std::nullopt},
             Case{R::Background, kWhite, std::nullopt},
             Case{R::Background, kDarkGrey, std::nullopt},
             Case{R::Background, kBlack, std::nullopt},
             Case{R::Lamp, kRed, kColours.lightOn},
             Case{R::Lamp, RGB(128, 99, 99), kColours.lightOn},
             Case{R::Lamp, RGB(127, 0, 0), std::nullopt},
             Case{R::Lamp, kBlue, kColours.background},
             Case{R::Lamp, RGB(0, 0, 128), kColours.background},
             Case{R::Lamp, kGreen, kColours.lightOff},
             Case{R::Lamp, kGrey, std::nullopt},
             Case{R::Lamp, kWhite, std::nullopt},
             Case{R::Lamp, kBlack, std::nullopt},
         }) {
        EXPECT_EQ(RecolourPixel(c.rules, c.in, kColours), c.out) << std::hex << c.in;
    }
}

TEST(RecolourImage, LeavesPointsOfTheRectangleOutsideTheBitmapAndBeyondIt) {
    // A title lamp is 12 x 7 but recoloured over 11 x 8.
    Image lamp(12, 7, kRed);
    RecolourImage(lamp, 11, 8, RecolourRules::Lamp, kColours);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 11; ++x) EXPECT_EQ(lamp.get(x, y), kColours.lightOn);
        EXPECT_EQ(lamp.get(11, y), kRed);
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
    PanelColours colours{kGrey, kBlack, kGreen, kDarkGrey};
    for (const char* name : {"LIGHTON_R", "LIGHTON_LARGE_R", "LIGHTON_Modem_F"}) {
        ExpectRecoloured(name, 20, 20, RecolourRules::Lamp, colours,
                         {{kRed, kGreen}, {kWhite, kWhite}, {kBlack, kBlack}});
    }
}

TEST(RecolourResources, BackgroundColorWhiteTurnsGreyAndLampCornersWhite) {
    PanelColours colours{kWhite, kBlack, kRed, kDarkGrey};
    ExpectRecoloured("SQUARE", 100, 70, RecolourRules::Background, colours, {{kGrey, kWhite}});
    ExpectRecoloured("LIGHTOFF_R", 12, 12, RecolourRules::Lamp, colours,
                     {{kBlue, kWhite}, {kGreen, kDarkGrey}, {kBlack, kBlack}});
    // The bevel of the recessed strip keeps its dark grey.
    ExpectRecoloured("TITLE1", 94, 18, RecolourRules::Background, colours,
                     {{kGrey, kWhite}, {kDarkGrey, kDarkGrey}});
}

TEST(RecolourResources, TextColorRedTurnsTheLabelsRed) {
    PanelColours colours{kGrey, kRed, kRed, kDarkGrey};
    ExpectRecoloured("SQUARE", 100, 70, RecolourRules::Background, colours, {{kBlue, kRed}});
    ExpectRecoloured("TITLE0", 94, 18, RecolourRules::Background, colours,
                     {{kBlue, kRed}, {kBlack, kBlack}});
    ExpectRecoloured("COURIER", 173, 27, RecolourRules::Background, colours, {{kBlue, kRed}});
}

TEST(PixelOps, BitBltClipsAgainstBothImages) {
    Image source(4, 3, kRed);
    source.set(0, 0, kBlue);
    Image target(5, 5, kBlack);
    BitBlt(target, -1, 3, 4, 3, source, 0, 0);
    // Source column 0 falls left of the target, rows 2.. below it.
    EXPECT_EQ(target.get(0, 3), kRed);
    EXPECT_EQ(target.get(2, 4), kRed);
    EXPECT_EQ(target.get(3, 4), kBlack);
    EXPECT_EQ(target.get(0, 2), kBlack);
    // A rectangle larger than the source copies only what the source has.
    Image wide(8, 2, kBlack);
    BitBlt(wide, 2, 0, 10, 10, source, 1, 1);
    EXPECT_EQ(wide.get(2, 0), kRed);
    EXPECT_EQ(wide.get(4, 1), kRed);
    EXPECT_EQ(wide.get(5, 0), kBlack);
}

TEST(PixelOps, StretchBltScalesOntoTheTargetRectangle) {
    Image source(2, 1);
    source.set(0, 0, kRed);
    source.set(1, 0, kBlue);
    Image target(5, 3, kBlack);
    StretchBlt(target, 1, 0, 4, 2, source, 0, 0, 2, 1);
    EXPECT_EQ(target.get(0, 0), kBlack);
    EXPECT_EQ(target.get(1, 0), kRed);
    EXPECT_EQ(target.get(2, 1), kRed);
    EXPECT_EQ(target.get(3, 0), kBlue);
    EXPECT_EQ(target.get(4, 1), kBlue);
    EXPECT_EQ(target.get(4, 2), kBlack);
}

TEST(PixelOps, NearestColourOfATrueColourScreenIsTheColourItself) {
    EXPECT_EQ(GetNearestColor(RGB(1, 2, 3)), RGB(1, 2, 3));
}

}  // namespace
}  // namespace lg
