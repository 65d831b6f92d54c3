#include "platform/qt/qt_history_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace lg {

namespace {

// The chart's layout in pixels.
constexpr int kLeft = 48;  // the names of the strips, the rate scale
constexpr int kRight = 12;
constexpr int kMarkLabels = 18;  // the labels of the marks, above the strips
constexpr int kStripHeight = 14;
constexpr int kStripGap = 4;
constexpr int kPlotGap = 10;
constexpr int kPlotHeight = 96;
constexpr int kAxis = 20;
constexpr int kStripCount = 6;

constexpr int StripTop(int strip) {
    return kMarkLabels + strip * (kStripHeight + kStripGap);
}
constexpr int kStripsBottom = StripTop(kStripCount) - kStripGap;
constexpr int kPlotTop = kStripsBottom + kPlotGap;
constexpr int kPlotBottom = kPlotTop + kPlotHeight;
constexpr int kHeight = kPlotBottom + kAxis;

const QColor kTrack(236, 236, 236);
const QColor kStatusLine(0, 128, 64);    // CTS, DSR, DCD, RI: from the other end
const QColor kControlLine(32, 80, 192);  // DTR, RTS: from this end
const QColor kNoRecord(200, 200, 200);
const QColor kUnknown(140, 140, 140);  // recorded, but the lines could not be read
const QColor kReceived(0, 150, 0);
const QColor kSent(200, 0, 0);
const QColor kRing(230, 120, 0);
const QColor kConnection(80, 140, 255, 48);
const QColor kGrid(210, 210, 210);

QColor StripColour(int strip) {
    return strip < 4 ? kStatusLine : kControlLine;
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// Runs of equal levels of a strip, so that a long run is one rectangle.
template <typename Draw>
void ForEachRun(const std::vector<HistoryLevel>& levels, Draw draw) {
    std::size_t start = 0;
    for (std::size_t i = 1; i <= levels.size(); ++i) {
        if (i == levels.size() || levels[i] != levels[start]) {
            draw(levels[start], static_cast<int>(start), static_cast<int>(i - start));
            start = i;
        }
    }
}

void DrawStrips(QPainter& painter, const HistoryPicture& picture) {
    for (int s = 0; s < static_cast<int>(picture.strips.size()) && s < kStripCount; ++s) {
        const HistoryStrip& strip = picture.strips[static_cast<std::size_t>(s)];
        const int top = StripTop(s);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, top, kLeft - 6, kStripHeight), Qt::AlignRight | Qt::AlignVCenter,
                         Text(strip.name));
        painter.fillRect(kLeft, top, picture.columns, kStripHeight, kTrack);
        const QColor colour = StripColour(s);
        ForEachRun(strip.columns, [&](HistoryLevel level, int from, int width) {
            const QRect run(kLeft + from, top, width, kStripHeight);
            switch (level) {
                case HistoryLevel::On:
                    painter.fillRect(run, colour);
                    break;
                case HistoryLevel::Changed:
                    painter.fillRect(run, colour.lighter(150));
                    painter.fillRect(run.adjusted(0, kStripHeight / 2, 0, 0), colour);
                    break;
                case HistoryLevel::NoRecord:
                    painter.fillRect(run, QBrush(kNoRecord, Qt::BDiagPattern));
                    break;
                case HistoryLevel::Unknown:
                    painter.fillRect(run, QBrush(kUnknown, Qt::DiagCrossPattern));
                    break;
                case HistoryLevel::Off:
                    painter.fillRect(run.adjusted(0, kStripHeight - 2, 0, 0), colour.lighter(170));
                    break;
            }
        });
    }
}

void DrawRates(QPainter& painter, const HistoryPicture& picture) {
    const int right = kLeft + picture.columns;
    painter.fillRect(kLeft, kPlotTop, picture.columns, kPlotHeight, Qt::white);
    painter.setPen(kGrid);
    painter.drawLine(kLeft, kPlotTop, right, kPlotTop);
    painter.drawLine(kLeft, kPlotTop + kPlotHeight / 2, right, kPlotTop + kPlotHeight / 2);
    painter.setPen(Qt::black);
    painter.drawLine(kLeft, kPlotBottom, right, kPlotBottom);
    painter.drawText(QRect(0, kPlotTop - 6, kLeft - 6, 14), Qt::AlignRight | Qt::AlignVCenter,
                     Text(picture.rateTopLabel));
    painter.drawText(QRect(0, kPlotBottom - 8, kLeft - 6, 14), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("0"));
    painter.drawText(QRect(0, kPlotTop + 10, kLeft - 6, 28), Qt::AlignRight | Qt::AlignTop,
                     Text(picture.rateUnit));
    const double top = picture.rateTop > 0 ? picture.rateTop : 1;
    auto plot = [&](const std::vector<double>& rates, const QColor& colour) {
        QPainterPath path;
        for (std::size_t c = 0; c < rates.size(); ++c) {
            const double share = std::clamp(rates[c] / top, 0.0, 1.0);
            const QPointF point(kLeft + static_cast<double>(c) + 0.5,
                                kPlotBottom - share * (kPlotHeight - 1));
            if (c == 0) {
                path.moveTo(point);
            } else {
                path.lineTo(point);
            }
        }
        painter.setPen(QPen(colour, 1.5));
        painter.drawPath(path);
    };
    painter.setRenderHint(QPainter::Antialiasing, true);
    plot(picture.received, kReceived);
    plot(picture.sent, kSent);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The legend, at the plot's top right.
    const QFontMetrics metrics = painter.fontMetrics();
    int x = right - 4;
    for (const auto& [name, colour] :
         {std::pair{picture.sentName, kSent}, std::pair{picture.receivedName, kReceived}}) {
        const int width = metrics.horizontalAdvance(Text(name));
        x -= width;
        painter.setPen(colour);
        painter.drawText(x, kPlotTop + metrics.ascent() + 2, Text(name));
        x -= 16;
        painter.fillRect(x, kPlotTop + metrics.ascent() / 2 + 1, 12, 3, colour);
        x -= 10;
    }
}

void DrawMarks(QPainter& painter, const HistoryPicture& picture) {
    const QFontMetrics metrics = painter.fontMetrics();
    int labelEnd = -1;  // labels do not overlap: a later one that would is left out
    for (const HistoryMark& mark : picture.marks) {
        const int from = kLeft + mark.fromColumn;
        if (mark.kind == HistoryMark::Kind::Connection) {
            const int width = std::max(mark.toColumn - mark.fromColumn + 1, 1);
            painter.fillRect(from, kMarkLabels - 2, width, kPlotBottom - kMarkLabels + 2,
                             kConnection);
        } else {
            painter.setPen(QPen(kRing, 1, Qt::DashLine));
            painter.drawLine(from, kMarkLabels - 2, from, kPlotBottom);
        }
        const QString label = Text(mark.label);
        const int width = metrics.horizontalAdvance(label);
        // At the mark, or ending at the chart's right edge when it would not fit there.
        const int x = std::max(std::min(from + 2, kLeft + picture.columns - width), kLeft);
        if (x <= labelEnd) continue;
        painter.setPen(mark.kind == HistoryMark::Kind::Ring ? kRing : QColor(40, 80, 200));
        painter.drawText(x, metrics.ascent() + 1, label);
        labelEnd = x + width + 6;
    }
}

void DrawAxis(QPainter& painter, const HistoryPicture& picture) {
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(Qt::black);
    for (const HistoryTick& tick : picture.ticks) {
        const int x = kLeft + tick.column;
        painter.drawLine(x, kPlotBottom, x, kPlotBottom + 4);
        const QString label = Text(tick.label);
        const int width = metrics.horizontalAdvance(label);
        const int left = std::clamp(x - width / 2, kLeft, kLeft + picture.columns - width);
        painter.drawText(left, kPlotBottom + 5 + metrics.ascent(), label);
    }
}

}  // namespace

QtHistoryChart::QtHistoryChart(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize QtHistoryChart::sizeHint() const {
    return QSize(kLeft + 720 + kRight, kHeight);
}
QSize QtHistoryChart::minimumSizeHint() const {
    return QSize(kLeft + 240 + kRight, kHeight);
}

int QtHistoryChart::columns() const {
    return std::max(width() - kLeft - kRight, 1);
}

void QtHistoryChart::setPicture(HistoryPicture picture) {
    picture_ = std::move(picture);
    update();
}

void QtHistoryChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    DrawStrips(painter, picture_);
    DrawRates(painter, picture_);
    DrawMarks(painter, picture_);
    DrawAxis(painter, picture_);
    if (hover_ >= 0 && hover_ < picture_.columns) {
        painter.setPen(QPen(QColor(0, 0, 0, 140), 1));
        painter.drawLine(kLeft + hover_, kMarkLabels - 2, kLeft + hover_, kPlotBottom);
    }
}

void QtHistoryChart::resizeEvent(QResizeEvent*) {
    if (onResized) onResized();
}

void QtHistoryChart::mouseMoveEvent(QMouseEvent* event) {
    const int column = static_cast<int>(event->position().x()) - kLeft;
    const int hover = column >= 0 && column < picture_.columns ? column : -1;
    if (hover == hover_) return;
    hover_ = hover;
    update();
    if (onHover) onHover(hover_);
}

void QtHistoryChart::leaveEvent(QEvent*) {
    if (hover_ < 0) return;
    hover_ = -1;
    update();
    if (onHover) onHover(-1);
}

}  // namespace lg
