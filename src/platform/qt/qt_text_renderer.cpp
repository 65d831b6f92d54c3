#include "platform/qt/qt_text_renderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <vector>

#include "platform/qt/qt_image.h"

namespace lg {

namespace {

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A line as shown: '&' marks the next character as the mnemonic (underlined), "&&" is '&'.
struct ShownLine {
    QString text;
    qsizetype underlined = -1;
};

ShownLine WithoutPrefixes(const QString& line) {
    ShownLine shown;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('&') && i + 1 < line.size()) {
            ++i;
            if (line[i] != QLatin1Char('&')) shown.underlined = shown.text.size();
        }
        shown.text += line[i];
    }
    return shown;
}

std::vector<QString> LinesOf(const QString& text, bool singleLine) {
    if (singleLine) return {text};
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::vector<QString> lines;
    for (const QString& line : unified.split(QLatin1Char('\n'))) lines.push_back(line);
    return lines;
}

Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

}  // namespace

HFONT QtTextRenderer::CreateFontIndirect(const LogFont& font) {
    const HFONT handle = next_++;
    fonts_.emplace(handle, MakeQtFont(font));
    return handle;
}

void QtTextRenderer::DeleteFont(HFONT font) {
    fonts_.erase(font);
}

const QtFont& QtTextRenderer::fontOf(HFONT font) const {
    auto found = fonts_.find(font);
    return found == fonts_.end() ? SystemQtFont() : found->second;
}

TextMetrics QtTextRenderer::GetTextMetrics(HFONT font) {
    const QtFont& f = fontOf(font);
    return TextMetrics{f.height, f.ascent, f.descent};
}

Size QtTextRenderer::GetTextExtent(HFONT font, std::string_view text) {
    const QtFont& f = fontOf(font);
    return Size{QFontMetrics(f.font).horizontalAdvance(Latin1(text)), f.height};
}

int QtTextRenderer::DrawText(Image& target, HFONT font, std::string_view text, const Rect& rect,
                             UINT format, COLORREF background, COLORREF foreground) {
    const QtFont& f = fontOf(font);
    const std::vector<QString> lines = LinesOf(Latin1(text), (format & DT_SINGLELINE) != 0);
    const int height = f.height * static_cast<int>(lines.size());
    const Rect clip = Intersect(rect, Rect{0, 0, target.width, target.height});
    if (clip.width() == 0 || clip.height() == 0) return height;

    // Draw into a copy of the clipped part only, then put it back.
    QImage part = ToQImage(target, clip);
    {
        QPainter painter(&part);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.translate(-clip.left, -clip.top);
        painter.setFont(f.font);
        const QFontMetrics metrics(f.font);
        int top = rect.top;
        for (const QString& line : lines) {
            const ShownLine shown =
                (format & DT_NOPREFIX) ? ShownLine{line} : WithoutPrefixes(line);
            const int width = metrics.horizontalAdvance(shown.text);
            painter.fillRect(QRect(rect.left, top, width, f.height), ToQColor(background));
            painter.setPen(ToQColor(foreground));
            painter.drawText(QPoint(rect.left, top + f.ascent), shown.text);
            if (shown.underlined >= 0) {
                const int x =
                    rect.left + metrics.horizontalAdvance(shown.text.left(shown.underlined));
                const int w = metrics.horizontalAdvance(shown.text.at(shown.underlined));
                painter.fillRect(QRect(x, top + f.ascent + 1, w, 1), ToQColor(foreground));
            }
            top += f.height;
        }
    }
    CopyInto(part, target, Point{clip.left, clip.top});
    return height;
}

}  // namespace lg
