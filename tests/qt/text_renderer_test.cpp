#include "platform/qt/qt_text_renderer.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <set>

namespace lg {
namespace {

constexpr COLORREF kKey = RGB(0, 0, 255);
constexpr COLORREF kBack = RGB(192, 192, 192);
constexpr COLORREF kText = RGB(255, 0, 0);

LogFont SpyFont(int height, const char* face = "Arial") {
    LogFont font;
    font.height = static_cast<std::int16_t>(height);
    font.quality = 2;
    font.pitchAndFamily = 0x22;
    font.faceName = face;
    return font;
}

class QtTextRendererTest : public ::testing::Test {
  protected:
    QtTextRenderer text;
};

TEST_F(QtTextRendererTest, CellHeightIsTheRequestedHeight) {
    for (int height : {8, 12, 16, 24}) {
        HFONT font = text.CreateFontIndirect(SpyFont(height));
        const TextMetrics m = text.GetTextMetrics(font);
        EXPECT_EQ(m.tmHeight, height);
        EXPECT_EQ(m.tmAscent + m.tmDescent, m.tmHeight);
        EXPECT_GT(m.tmDescent, 0);
        EXPECT_EQ(text.GetTextExtent(font, "TD: 120").cy, height);
    }
}

TEST_F(QtTextRendererTest, ArialFallsBackToLiberationSans) {
    if (!QFontDatabase::hasFamily("Liberation Sans")) GTEST_SKIP() << "no Liberation Sans";
    EXPECT_EQ(QFontInfo(MakeQtFont(SpyFont(12)).font).family(), "Liberation Sans");
}

TEST_F(QtTextRendererTest, ExtentGrowsWithTheTextAndIgnoresPrefixes) {
    HFONT font = text.CreateFontIndirect(SpyFont(12));
    EXPECT_EQ(text.GetTextExtent(font, "").cx, 0);
    const int one = text.GetTextExtent(font, "COM 1").cx;
    EXPECT_GT(one, 0);
    EXPECT_GT(text.GetTextExtent(font, "COM 1  8N1 9600").cx, one);
    EXPECT_GT(text.GetTextExtent(font, "A&&B").cx, text.GetTextExtent(font, "A&B").cx);
}

TEST_F(QtTextRendererTest, DrawTextFillsOnlyItsCellsWithTwoColours) {
    HFONT font = text.CreateFontIndirect(SpyFont(12));
    Image image(100, 20, kKey);
    const Rect rect{4, 2, 90, 18};
    const int width = text.GetTextExtent(font, "TD: 120").cx;
    EXPECT_EQ(
        text.DrawText(image, font, "TD: 120", rect, DT_SINGLELINE | DT_NOPREFIX, kBack, kText), 12);
    int textPixels = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const COLORREF c = image.get(x, y);
            const bool inCells = x >= 4 && x < 4 + width && y >= 2 && y < 14;
            if (inCells) {
                EXPECT_TRUE(c == kBack || c == kText) << x << "," << y;  // no blended colours
                textPixels += c == kText;
            } else if (x < 4 || y < 2 || y >= 18) {
                EXPECT_EQ(c, kKey) << "outside the rectangle " << x << "," << y;
            }
        }
    }
    EXPECT_GT(textPixels, 20);
    EXPECT_EQ(image.get(4 + width + 2, 8), kKey);  // after the text's own cells
}

TEST_F(QtTextRendererTest, DrawTextIsClippedToRectangleAndImage) {
    HFONT font = text.CreateFontIndirect(SpyFont(16));
    Image image(40, 10, kKey);
    text.DrawText(image, font, "WWWWWWWWWWWW", Rect{2, -5, 20, 30}, DT_SINGLELINE, kBack, kText);
    for (int y = 0; y < image.height; ++y)
        for (int x = 20; x < image.width; ++x) EXPECT_EQ(image.get(x, y), kKey);
    EXPECT_NE(image.get(5, 3), kKey);
    text.DrawText(image, font, "x", Rect{50, 50, 60, 60}, DT_SINGLELINE, kBack, kText);  // outside
}

TEST_F(QtTextRendererTest, PrefixesAreDrawnOnlyWithoutNoPrefix) {
    HFONT font = text.CreateFontIndirect(SpyFont(12));
    Image literal(80, 14, kKey), processed(80, 14, kKey);
    text.DrawText(literal, font, "S&A", Rect{0, 0, 80, 14}, DT_SINGLELINE | DT_NOPREFIX, kBack,
                  kText);
    text.DrawText(processed, font, "S&&A", Rect{0, 0, 80, 14}, DT_SINGLELINE, kBack, kText);
    EXPECT_EQ(literal, processed);
}

TEST_F(QtTextRendererTest, SystemFontServesFontZeroAndDeletedFonts) {
    HFONT font = text.CreateFontIndirect(SpyFont(30));
    text.DeleteFont(font);
    EXPECT_EQ(text.GetTextMetrics(font).tmHeight, text.GetTextMetrics(0).tmHeight);
    EXPECT_EQ(text.GetTextMetrics(0).tmHeight, 16);
}

}  // namespace
}  // namespace lg
