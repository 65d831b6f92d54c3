// Draws the desktop icon into an icon theme folder (data/icons): hicolor/NxN/apps/lineglow.png
// for every size a desktop asks for, and hicolor/scalable/apps/lineglow.svg.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <fstream>
#include <iostream>

#include "desktop_icon.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kLargestSmallForm = 24;

QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(size / artwork::kIconGrid, size / artwork::kIconGrid);
    for (const artwork::IconShape& s : artwork::DesktopIconShapes(size <= kLargestSmallForm)) {
        painter.setBrush(QColor(s.fill.r, s.fill.g, s.fill.b));
        const QRectF box(s.x, s.y, s.w, s.h);
        if (s.kind == artwork::IconShape::Kind::kCircle) {
            painter.drawEllipse(box);
        } else {
            painter.drawRoundedRect(box, s.corner, s.corner);
        }
    }
    return image;
}

bool makeFolder(const QString& path) {
    if (QDir().mkpath(path)) return true;
    std::cerr << "icons: cannot create " << path.toStdString() << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " ICON_THEME_FOLDER\n";
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]) + "/hicolor";
    for (int size : kSizes) {
        const QString folder = theme + QString("/%1x%1/apps").arg(size);
        if (!makeFolder(folder)) return 1;
        if (!drawIcon(size).save(folder + "/lineglow.png", "PNG")) {
            std::cerr << "icons: cannot write " << folder.toStdString() << "/lineglow.png\n";
            return 1;
        }
    }
    const QString scalable = theme + "/scalable/apps";
    if (!makeFolder(scalable)) return 1;
    std::ofstream svg((scalable + "/lineglow.svg").toStdString(), std::ios::binary);
    svg << artwork::DesktopIconSvg();
    if (!svg.flush()) {
        std::cerr << "icons: cannot write " << scalable.toStdString() << "/lineglow.svg\n";
        return 1;
    }
    std::cout << std::size(kSizes) << " icons and the scalable icon written to " << argv[1] << "\n";
    return 0;
}
