#include "platform/qt/qt_text_renderer.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <set>
#include <string>

#include "platform/qt/qt_image.h"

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

// The text as Qt draws it straight onto an opaque copy of the image: what the text lines
// showed before the renderer kept the pixels of each text.
Image DrawnStraight(const Image& under, const LogFont& logFont, const std::string& text,
                    const Rect& rect, COLORREF background, COLORREF foreground) {
    const QtFont font = MakeQtFont(logFont);
    QImage canvas = ToQImage(under);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setClipRect(QRect(rect.left, rect.top, rect.width(), rect.height()));
        painter.setFont(font.font);
        const QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        const int width = QFontMetrics(font.font).horizontalAdvance(shown);
        painter.fillRect(QRect(rect.left, rect.top, width, font.height), ToQColor(background));
        painter.setPen(ToQColor(foreground));
        painter.drawText(QPoint(rect.left, rect.top + font.ascent), shown);
    }
    return FromQImage(canvas);
}

// Two colours in a checkerboard, so that a pixel the text leaves alone is told from one it sets.
Image Checkerboard(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.set(x, y, (x + y) % 2 ? kKey : RGB(0, 128, 0));
    return image;
}

struct LineCase {
    std::string name;
    int height;
    const char* face;
    std::string text;
    Rect rect;
};

class TextLinePixels : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextLinePixels, DrawnAgainTheyAreThePixelsQtDraws) {
    const LineCase& c = GetParam();
    QtTextRenderer text;
    const HFONT font = text.CreateFontIndirect(SpyFont(c.height, c.face));
    const Image under = Checkerboard(173, 40);
    const Image expected =
        DrawnStraight(under, SpyFont(c.height, c.face), c.text, c.rect, kBack, kText);
    for (int paint = 0; paint < 3; ++paint) {
        Image image = under;
        text.DrawText(image, font, c.text, c.rect, DT_SINGLELINE | DT_NOPREFIX, kBack, kText);
        EXPECT_EQ(image, expected) << "paint " << paint;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PanelLines, TextLinePixels,
    ::testing::Values(LineCase{"StatusWithPadding", 12, "Arial",
                               "COM 1  8N1 19200" + std::string(67, ' '), Rect{4, 24, 170, 36}},
                      LineCase{"ConnectAtEighteenPixels", 18, "Arial",
                               "14400/ARQ" + std::string(67, ' '), Rect{4, 2, 170, 36}},
                      LineCase{"SpeedHalfClippedAtTheBottom", 16, "Times New Roman", "TD: 120     ",
                               Rect{4, 30, 86, 36}},
                      LineCase{"CourierOverTheRightEdge", 14, "Courier New",
                               "RD: 1600  WWWWWWWWWWWWWWWWWWWW", Rect{87, 10, 400, 36}}),
    [](const auto& info) { return info.param.name; });

TEST_F(QtTextRendererTest, ATextKeptForOneImageIsDrawnAfreshWhereAnythingDiffers) {
    HFONT font = text.CreateFontIndirect(SpyFont(12));
    const Rect rect{4, 2, 90, 18};
    Image first(100, 20, kKey);
    text.DrawText(first, font, "TD: 120", rect, DT_SINGLELINE, kBack, kText);
    Image otherColour(100, 20, kKey);
    text.DrawText(otherColour, font, "TD: 120", rect, DT_SINGLELINE, kBack, kKey);
    EXPECT_NE(otherColour, first);
    Image otherText(100, 20, kKey);
    text.DrawText(otherText, font, "TD: 121", rect, DT_SINGLELINE, kBack, kText);
    EXPECT_NE(otherText, first);
    Image again(100, 20, kKey);
    text.DrawText(again, font, "TD: 120", rect, DT_SINGLELINE, kBack, kText);
    EXPECT_EQ(again, first);

    HFONT larger = text.CreateFontIndirect(SpyFont(16));
    Image fromLarger(100, 20, kKey);
    text.DrawText(fromLarger, larger, "TD: 120", rect, DT_SINGLELINE, kBack, kText);
    EXPECT_NE(fromLarger, first);
}

TEST(QtFontSizes, TheLargestFaceWhoseCellFitsAsEverySizeTriedInTurnFindsIt) {
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        for (int weight : {0, 700}) {
            for (int cell = 1; cell <= 40; ++cell) {
                LogFont logFont = SpyFont(cell, face);
                logFont.weight = static_cast<std::int16_t>(weight);
                const QtFont made = MakeQtFont(logFont);
                int fits = 1;
                for (int pixels = cell; pixels >= 1; --pixels) {
                    QFont font = made.font;
                    font.setPixelSize(pixels);
                    if (QFontMetrics(font).height() <= cell) {
                        fits = pixels;
                        break;
                    }
                }
                EXPECT_EQ(made.font.pixelSize(), fits) << face << " " << weight << " " << cell;
                EXPECT_EQ(made.height, cell);
            }
        }
    }
}

TEST_F(QtTextRendererTest, SystemFontServesFontZeroAndDeletedFonts) {
    HFONT font = text.CreateFontIndirect(SpyFont(30));
    text.DeleteFont(font);
    EXPECT_EQ(text.GetTextMetrics(font).tmHeight, text.GetTextMetrics(0).tmHeight);
    EXPECT_EQ(text.GetTextMetrics(0).tmHeight, 16);
}

}  // namespace
}  // namespace lg
