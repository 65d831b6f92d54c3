// The caption's title between the system-menu box and the minimise box, painted on an image:
// a text too wide for it at the caption's size is shown whole at a smaller one, or as the
// window's short text, and never cut through a glyph; a text that fits keeps the caption's size.
// A port's condition is read whole in the caption of every layout.
#include "platform/qt/caption_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "display/status_texts.h"
#include "platform/core/window_geometry.h"
#include "platform/core/window_state.h"
#include "platform/messages.h"

namespace lg {
namespace {

constexpr std::uint32_t kMainStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The columns of the title that hold the caption's text (any pixel that is not the bar's).
struct Ink {
    int first = -1;
    int last = -1;
    int width() const { return first < 0 ? 0 : last - first + 1; }
};

struct PaintedTitle {
    Rect title;
    Ink ink;
};

WindowState Window(const std::string& text, int windowWidth, const std::string& shortText = {}) {
    WindowState window;
    window.style = kMainStyle;
    window.rect = Rect{0, 0, windowWidth, 60};
    window.text = text;
    window.shortText = shortText;
    window.captionActive = true;
    return window;
}

PaintedTitle Paint(const std::string& text, int windowWidth) {
    const WindowState window = Window(text, windowWidth);
    QImage image(windowWidth, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintWindowFrame(painter, window);
    }
    PaintedTitle painted{LayoutCaption(kMainStyle, window.size()).title, {}};
    const QRgb bar = image.pixel(painted.title.left, painted.title.top);
    for (int x = painted.title.left; x < painted.title.right; ++x) {
        for (int y = painted.title.top; y < painted.title.bottom; ++y) {
            if (image.pixel(x, y) == bar) continue;
            if (painted.ink.first < 0) painted.ink.first = x;
            painted.ink.last = x;
            break;
        }
    }
    return painted;
}

TEST(CaptionTitle, ATextTooWideForTheBarIsShownWholeAndCentred) {
    // 173 pixels: the panel of layout 5; its title is 133 pixels wide.
    for (const char* text : {"COM 1  server down", "COM 1  device gone"}) {
        SCOPED_TRACE(text);
        const PaintedTitle narrow = Paint(text, 173);
        ASSERT_GT(narrow.ink.width(), 0);
        const int leftGap = narrow.ink.first - narrow.title.left;
        const int rightGap = narrow.title.right - 1 - narrow.ink.last;
        EXPECT_GE(leftGap, 1);
        EXPECT_GE(rightGap, 1);
        EXPECT_LE(std::abs(leftGap - rightGap), 2) << "centred";
        EXPECT_LT(narrow.ink.width(), Paint(text, 400).ink.width()) << "at a smaller size";
    }
}

TEST(CaptionTitle, TextsThatFitOrFitNoSizeKeepTheCaptionsSize) {
    const PaintedTitle fits = Paint("COM 1  no device", 173);
    EXPECT_EQ(fits.ink.width(), Paint("COM 1  no device", 400).ink.width());
    // 104 pixels (layout 3): a 64-pixel title that no legible size fits: as many whole words
    // as fit, and an ellipsis, clear of the minimise box.
    const PaintedTitle tooLong = Paint("COM 1  7E1 19200", 104);
    EXPECT_LT(tooLong.ink.last, tooLong.title.right - 1);
    const CaptionTitleFit fit = FitCaptionTitle(Window("COM 1  7E1 19200", 104));
    EXPECT_TRUE(fit.shown.startsWith(QStringLiteral("COM"))) << fit.shown.toStdString();
    EXPECT_TRUE(fit.shown.endsWith(QChar(0x2026))) << fit.shown.toStdString();
    const QString words = fit.shown.chopped(1).trimmed();
    EXPECT_TRUE(QStringLiteral("COM 1  7E1 19200").startsWith(words + QLatin1Char(' ')))
        << "whole words, no number cut short: " << fit.shown.toStdString();
}

// Every condition a port can be in, in the caption of every layout's window (the narrowest
// panels are widened to 100 pixels): the whole text or its short form, at a legible size.
TEST(CaptionTitle, APortsConditionIsReadWholeInEveryLayout) {
    const PortCondition conditions[] = {
        PortCondition::NoDevice,   PortCondition::NotATty,       PortCondition::NoPermission,
        PortCondition::Gone,       PortCondition::LinesUnknown,  PortCondition::Connecting,
        PortCondition::ServerDown, PortCondition::SystemConsole,
    };
    for (std::int16_t port : {1, 129}) {
        for (PortCondition condition : conditions) {
            SharedRecord shared;
            shared.state.PortNumber = port;
            shared.state.portCondition = condition;
            const std::string full = TitleText(shared);
            const std::string shortText = ShortTitleText(shared.state);
            ASSERT_FALSE(shortText.empty()) << full;
            for (int width : {100, 104, 123, 124, 173, 183}) {
                SCOPED_TRACE(full + " at " + std::to_string(width));
                const CaptionTitleFit fit = FitCaptionTitle(Window(full, width, shortText));
                EXPECT_TRUE(fit.shown == QString::fromStdString(full) ||
                            fit.shown == QString::fromStdString(shortText))
                    << fit.shown.toStdString();
                EXPECT_GE(fit.pixelSize, 11);
            }
        }
    }
}

}  // namespace
}  // namespace lg
