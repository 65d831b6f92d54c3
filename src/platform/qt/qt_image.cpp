#include "platform/qt/qt_image.h"

#include <QColor>
#include <QString>
#include <algorithm>

namespace lg {

namespace {
QRgb ToQRgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
COLORREF FromQRgb(QRgb c) {
    return RGB(static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
               static_cast<std::uint8_t>(qBlue(c)));
}
}  // namespace

QColor ToQColor(COLORREF colour) {
    return QColor(ToQRgb(colour));
}

QImage ToQImage(const Image& image, const Rect& part) {
    QImage result(std::max(0, part.width()), std::max(0, part.height()), QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            line[x] = ToQRgb(image.get(part.left + x, part.top + y));
    }
    return result;
}

QImage ToQImage(const Image& image) {
    return ToQImage(image, Rect{0, 0, image.width, image.height});
}

Image FromQImage(const QImage& source) {
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    Image image(rgb.width(), rgb.height());
    CopyInto(rgb, image, Point{0, 0});
    return image;
}

void CopyInto(const QImage& source, Image& target, Point at) {
    const QImage rgb = source.format() == QImage::Format_RGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) target.set(at.x + x, at.y + y, FromQRgb(line[x]));
    }
}

bool SavePng(const Image& image, const std::string& path) {
    if (image.empty()) return false;
    return ToQImage(image).save(QString::fromStdString(path), "PNG");
}

}  // namespace lg
