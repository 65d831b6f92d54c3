#include "platform/qt/caption_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include "platform/core/window_geometry.h"
#include "platform/core/window_state.h"
#include "platform/messages.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_image.h"

namespace lg {

namespace {

const QColor kFrame(0, 0, 0);
const QColor kFace(192, 192, 192);
const QColor kLight(255, 255, 255);
const QColor kShadow(128, 128, 128);

QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

// The system-menu box: a grey face with a bar like a space bar; its edge line at the right.
void PaintSystemBox(QPainter& painter, const QRect& box) {
    const QRect face(box.left(), box.top(), box.width() - 1, box.height());
    painter.fillRect(face, kFace);
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), kFrame);
    const QRect bar(face.center().x() - 6, face.center().y() - 1, 12, 3);
    painter.fillRect(bar.translated(1, 1), kShadow);
    painter.fillRect(bar, kFrame);
    painter.fillRect(bar.adjusted(1, 1, -1, -1), kLight);
}

// The minimise box: a raised grey button with a downward arrow; its edge line at the left.
void PaintMinimizeBox(QPainter& painter, const QRect& box) {
    painter.fillRect(QRect(box.left(), box.top(), 1, box.height()), kFrame);
    const QRect face(box.left() + 1, box.top(), box.width() - 1, box.height());
    painter.fillRect(face, kFace);
    painter.fillRect(QRect(face.left(), face.top(), face.width(), 1), kLight);
    painter.fillRect(QRect(face.left(), face.top(), 1, face.height()), kLight);
    painter.fillRect(QRect(face.left(), face.bottom(), face.width(), 1), kShadow);
    painter.fillRect(QRect(face.right(), face.top(), 1, face.height()), kShadow);
    const QPoint c = face.center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFrame);
    painter.drawPolygon(QPolygon(
        {QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 4, c.y() - 1), QPoint(c.x(), c.y() + 3)}));
}

// The smallest size a caption is drawn at to show it whole.
constexpr int kSmallestFittedPixels = 11;

// As many whole words of text as fit room with an ellipsis after them, so that no number is
// shown cut short (19200 as "1920..."); Qt's cut between glyphs when not even the first word fits.
QString ElidedAtAWord(const QString& text, const QFontMetrics& metrics, int room) {
    const QString ellipsis(QChar(0x2026));
    for (qsizetype end = text.lastIndexOf(QLatin1Char(' ')); end > 0;
         end = text.lastIndexOf(QLatin1Char(' '), end - 1)) {
        const QString shown = text.left(end).trimmed() + QLatin1Char(' ') + ellipsis;
        if (metrics.horizontalAdvance(shown) <= room) return shown;
    }
    return metrics.elidedText(text, Qt::ElideRight, std::max(0, room));
}

struct FittedTitle {
    QFont font;
    int width = 0;
    QString shown;  // the text, or its start and an ellipsis
};

// The caption font, or, for a text too wide for the bar between the boxes (a port's condition
// after its name on a narrow panel), the largest of the next smaller sizes that shows it whole.
// A text that fits none of them gives way to the window's short text; what fits no size even
// then is shown at the caption's size as far as whole words fit, followed by an ellipsis,
// never cut through a glyph.
FittedTitle FitTitle(const QString& text, const QString& shortText, int room) {
    const QFont& font = SystemQtFont().font;
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    if (width <= room) return {font, width, text};
    static QString lastText;
    static QString lastShort;
    static int lastRoom = -1;
    static FittedTitle last;
    if (text == lastText && shortText == lastShort && room == lastRoom) return last;
    const QString elided = ElidedAtAWord(text, metrics, room);
    FittedTitle fitted{font, metrics.horizontalAdvance(elided), elided};
    bool found = false;
    for (const QString& candidate : {text, shortText}) {
        if (candidate.isEmpty()) continue;
        for (int pixels = font.pixelSize(); pixels >= kSmallestFittedPixels && !found; --pixels) {
            QFont smaller = font;
            smaller.setPixelSize(pixels);
            const int smallerWidth = QFontMetrics(smaller).horizontalAdvance(candidate);
            if (smallerWidth <= room) {
                fitted = {smaller, smallerWidth, candidate};
                found = true;
            }
        }
        if (found) break;
    }
    lastText = text;
    lastShort = shortText;
    lastRoom = room;
    last = fitted;
    return fitted;
}

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

FittedTitle FitTitleOf(const WindowState& window, int room) {
    return FitTitle(Latin1(window.text), Latin1(window.shortText), room);
}

void PaintTitle(QPainter& painter, const QRect& title, const WindowState& window) {
    const QColor bar =
        ToQColor(SystemColour(window.captionActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    painter.fillRect(title, bar);
    const QtFont& font = SystemQtFont();
    const FittedTitle fitted = FitTitleOf(window, title.width());
    const int x = title.left() + std::max(0, (title.width() - fitted.width) / 2);
    // A smaller size keeps the base line of the caption's own.
    const int y = title.top() + (title.height() - font.height) / 2 + font.ascent;
    painter.save();
    painter.setClipRect(title);
    painter.setFont(fitted.font);
    painter.setPen(ToQColor(
        SystemColour(window.captionActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT)));
    painter.drawText(QPoint(x, y), fitted.shown);
    painter.restore();
}

}  // namespace

CaptionTitleFit FitCaptionTitle(const WindowState& window) {
    const CaptionLayout caption = LayoutCaption(window.style, window.size());
    const FittedTitle fitted = FitTitleOf(window, caption.title.width());
    return CaptionTitleFit{fitted.shown, fitted.font.pixelSize()};
}

void PaintWindowFrame(QPainter& painter, const WindowState& window) {
    const Size size = window.size();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(0, 0, size.cx, kWindowBorder), kFrame);
    painter.fillRect(QRect(0, size.cy - kWindowBorder, size.cx, kWindowBorder), kFrame);
    painter.fillRect(QRect(0, 0, kWindowBorder, size.cy), kFrame);
    painter.fillRect(QRect(size.cx - kWindowBorder, 0, kWindowBorder, size.cy), kFrame);
    const CaptionLayout caption = LayoutCaption(window.style, size);
    if (caption.bar.width() > 0) {
        painter.fillRect(ToQRect(caption.lineBelow), kFrame);
        PaintTitle(painter, ToQRect(caption.title), window);
        if (caption.systemBox.width() > 1) PaintSystemBox(painter, ToQRect(caption.systemBox));
        if (caption.minimizeBox.width() > 1)
            PaintMinimizeBox(painter, ToQRect(caption.minimizeBox));
    }
    painter.restore();
}

}  // namespace lg
