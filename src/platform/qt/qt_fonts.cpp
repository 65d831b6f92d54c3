#include "platform/qt/qt_fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>

namespace lg {

namespace {

// Faces that documents ask for, and the metric-compatible faces that take their place where
// the system does not have them.
struct Substitute {
    const char* face;
    const char* metricCompatible;
};
constexpr Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

// The family bits of pitchAndFamily.
struct FamilyHint {
    int family;
    QFont::StyleHint hint;
};
constexpr FamilyHint kFamilyHints[] = {
    {0x10, QFont::Serif},   {0x20, QFont::SansSerif},  {0x30, QFont::TypeWriter},
    {0x40, QFont::Cursive}, {0x50, QFont::Decorative},
};
constexpr int kFixedPitch = 0x01;
constexpr int kSystemCellHeight = 16;

QString FaceFor(const std::string& faceName) {
    QString face = QString::fromLatin1(
        faceName.data(), static_cast<qsizetype>(std::min<std::size_t>(faceName.size(), 31)));
    if (face.isEmpty() || QFontDatabase::hasFamily(face)) return face;
    for (const Substitute& s : kSubstitutes) {
        if (face.compare(QLatin1String(s.face), Qt::CaseInsensitive) == 0 &&
            QFontDatabase::hasFamily(QLatin1String(s.metricCompatible)))
            return QLatin1String(s.metricCompatible);
    }
    return face;
}

QFont BaseFont(const LogFont& logFont) {
    QFont font;
    for (const FamilyHint& h : kFamilyHints)
        if ((logFont.pitchAndFamily & 0xF0) == h.family) font.setStyleHint(h.hint);
    const QString face = FaceFor(logFont.faceName);
    if (!face.isEmpty()) font.setFamily(face);
    if (logFont.pitchAndFamily & kFixedPitch) font.setFixedPitch(true);
    if (logFont.weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(logFont.weight, 1, 1000)));
    else
        font.setWeight(QFont::Normal);
    font.setItalic(logFont.italic != 0);
    font.setUnderline(logFont.underline != 0);
    font.setStrikeOut(logFont.strikeOut != 0);
    // Aliased glyphs keep key-coloured panels free of in-between colours.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QtFont WithPixelSize(QFont font, int pixels) {
    font.setPixelSize(std::max(1, pixels));
    const QFontMetrics metrics(font);
    return QtFont{font, metrics.height(), metrics.ascent(), metrics.descent()};
}

// The glyphs that inkRows keeps whole: what port settings, rates and modem messages are made of.
const char* const kInkSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/:.,-+%";

// Rows of the sample's glyphs above and below the base line, as drawn (hinted, not antialiased).
struct Ink {
    int above = 0;  // rows above the base line
    int below = 0;  // rows from the base line down
};

Ink InkOf(const QtFont& f) {
    const int margin = f.height + 4;
    const QString sample = QString::fromLatin1(kInkSample);
    QImage image(QFontMetrics(f.font).horizontalAdvance(sample) + 8, 2 * margin,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(f.font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(2, margin), sample);
    }
    int top = margin, bottom = margin - 1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == qRgb(255, 255, 255)) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return Ink{margin - top, bottom - margin + 1};
}

// The largest face whose sample glyphs fit inkRows rows, its base line placed so that they end
// on the last of those rows; the cell stays the height asked for.
QtFont FittedToInkRows(const QFont& base, int cell, int inkRows) {
    QtFont best;
    Ink ink;
    for (int pixels = cell; pixels >= 1; --pixels) {
        best = WithPixelSize(base, pixels);
        ink = InkOf(best);
        if (ink.above + ink.below <= inkRows) break;
    }
    best.height = cell;
    best.ascent = std::clamp(inkRows - ink.below, ink.above, cell);
    best.descent = cell - best.ascent;
    return best;
}

}  // namespace

QtFont MakeQtFont(const LogFont& logFont) {
    const QFont base = BaseFont(logFont);
    // A negative height is the character height without internal leading.
    if (logFont.height < 0) return WithPixelSize(base, -logFont.height);
    const int cell = logFont.height > 0 ? logFont.height : kSystemCellHeight;
    if (logFont.inkRows > 0)
        return FittedToInkRows(base, cell, std::min<int>(logFont.inkRows, cell));
    // The largest face whose cell fits; the rest of the cell is leading above the glyphs. A
    // face's height grows with its pixel size in proportion, so one measurement at the cell's
    // size tells where to look, and the sizes next to that settle it: every size measured
    // loads a face.
    QtFont best = WithPixelSize(base, cell);
    if (best.height > cell) {
        int pixels = std::clamp(cell * cell / best.height, 1, cell - 1);
        best = WithPixelSize(base, pixels);
        while (best.height > cell && pixels > 1) best = WithPixelSize(base, --pixels);
        while (pixels + 1 < cell) {
            QtFont larger = WithPixelSize(base, pixels + 1);
            if (larger.height > cell) break;
            best = larger;
            ++pixels;
        }
    }
    best.ascent += cell - std::min(cell, best.height);
    best.height = cell;
    best.descent = cell - best.ascent;
    return best;
}

const QtFont& SystemQtFont() {
    static const QtFont font = [] {
        LogFont system;
        system.height = kSystemCellHeight;
        system.weight = 700;
        system.pitchAndFamily = 0x22;
        system.faceName = "Arial";
        return MakeQtFont(system);
    }();
    return font;
}

}  // namespace lg
