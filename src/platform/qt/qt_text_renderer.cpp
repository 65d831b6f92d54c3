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

void PaintLines(QImage& canvas, Point canvasOrigin, const QtFont& f,
                const std::vector<QString>& lines, const Rect& rect, UINT format,
                COLORREF background, COLORREF foreground) {
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.translate(-canvasOrigin.x, -canvasOrigin.y);
    painter.setFont(f.font);
    const QFontMetrics metrics(f.font);
    int top = rect.top;
    for (const QString& line : lines) {
        const ShownLine shown = (format & DT_NOPREFIX) ? ShownLine{line} : WithoutPrefixes(line);
        const int width = metrics.horizontalAdvance(shown.text);
        painter.fillRect(QRect(rect.left, top, width, f.height), ToQColor(background));
        painter.setPen(ToQColor(foreground));
        painter.drawText(QPoint(rect.left, top + f.ascent), shown.text);
        if (shown.underlined >= 0) {
            const int x = rect.left + metrics.horizontalAdvance(shown.text.left(shown.underlined));
            const int w = metrics.horizontalAdvance(shown.text.at(shown.underlined));
            painter.fillRect(QRect(x, top + f.ascent + 1, w, 1), ToQColor(foreground));
        }
        top += f.height;
    }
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
    fonts_.emplace(handle, LazyFont{font, std::nullopt});
    return handle;
}

void QtTextRenderer::DeleteFont(HFONT font) {
    fonts_.erase(font);
    std::erase_if(drawn_, [font](const Drawn& d) { return d.font == font; });
}

const QtFont& QtTextRenderer::fontOf(HFONT font) {
    auto found = fonts_.find(font);
    if (found == fonts_.end()) return SystemQtFont();
    LazyFont& lazy = found->second;
    if (!lazy.built) lazy.built = MakeQtFont(lazy.logFont);
    return *lazy.built;
}

TextMetrics QtTextRenderer::GetTextMetrics(HFONT font) {
    const QtFont& f = fontOf(font);
    return TextMetrics{f.height, f.ascent, f.descent};
}

Size QtTextRenderer::GetTextExtent(HFONT font, std::string_view text) {
    const QtFont& f = fontOf(font);
    return Size{QFontMetrics(f.font).horizontalAdvance(Latin1(text)), f.height};
}

QtTextRenderer::Drawn* QtTextRenderer::findDrawn(HFONT font, std::string_view text,
                                                 const Rect& rect, UINT format, COLORREF background,
                                                 COLORREF foreground, const Image& target) {
    for (Drawn& d : drawn_) {
        if (d.font == font && d.format == format && d.background == background &&
            d.foreground == foreground && d.rect == rect && d.targetWidth == target.width &&
            d.targetHeight == target.height && d.text == text)
            return &d;
    }
    return nullptr;
}

QtTextRenderer::Drawn& QtTextRenderer::remember(Drawn drawn) {
    if (drawn_.size() >= kRememberedTexts) {
        auto oldest =
            std::min_element(drawn_.begin(), drawn_.end(),
                             [](const Drawn& a, const Drawn& b) { return a.lastUse < b.lastUse; });
        *oldest = std::move(drawn);
        return *oldest;
    }
    drawn_.push_back(std::move(drawn));
    return drawn_.back();
}

int QtTextRenderer::DrawText(Image& target, HFONT font, std::string_view text, const Rect& rect,
                             UINT format, COLORREF background, COLORREF foreground) {
    Drawn* drawn = findDrawn(font, text, rect, format, background, foreground, target);
    if (drawn && drawn->stamp) {
        drawn->lastUse = ++uses_;
        drawn->stamp->applyTo(target);
        return drawn->height;
    }

    const QtFont& f = fontOf(font);
    const std::vector<QString> lines = LinesOf(Latin1(text), (format & DT_SINGLELINE) != 0);
    const int height = f.height * static_cast<int>(lines.size());
    const Rect clip = Intersect(rect, Rect{0, 0, target.width, target.height});
    if (clip.width() == 0 || clip.height() == 0) return height;
    const Point origin{clip.left, clip.top};

    if (!drawn) {
        QImage canvas(clip.width(), clip.height(), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        PaintLines(canvas, origin, f, lines, rect, format, background, foreground);
        drawn = &remember(Drawn{font, format, background, foreground, rect, target.width,
                                target.height, std::string(text), height,
                                TextStamp::FromCanvas(canvas, origin), ++uses_});
        if (drawn->stamp) {
            drawn->stamp->applyTo(target);
            return height;
        }
    }
    // Partly painted pixels mix with what lies under them: drawn into a copy of that part.
    QImage part = ToQImage(target, clip);
    PaintLines(part, origin, f, lines, rect, format, background, foreground);
    CopyInto(part, target, origin);
    return height;
}

}  // namespace lg
