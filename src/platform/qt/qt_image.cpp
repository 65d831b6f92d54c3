#include "platform/qt/qt_image.h"

#include <QColor>
#include <QString>
#include <algorithm>
#include <bit>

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

static_assert(std::endian::native == std::endian::little,
              "COLORREF pixels are Qt's RGBX8888 only on a little-endian machine");

QImage WrapImage(const Image& image) {
    if (image.empty()) return QImage();
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  image.width * static_cast<qsizetype>(sizeof(COLORREF)), QImage::Format_RGBX8888);
}

QImage ToQImage(const Image& image, const Rect& part) {
    if (part.width() <= 0 || part.height() <= 0) return QImage();
    return WrapImage(image)
        .copy(part.left, part.top, part.width(), part.height())
        .convertToFormat(QImage::Format_RGB32);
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
