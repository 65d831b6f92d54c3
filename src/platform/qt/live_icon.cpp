#include "platform/qt/live_icon.h"

#include <QPixmap>

#include "platform/qt/qt_image.h"

namespace lg {

QIcon LiveIcon(const Image& painted) {
    QIcon icon;
    if (painted.empty()) return icon;
    const QImage image = ToQImage(painted);
    for (int size : kLiveIconSizes) {
        const QImage sized =
            image.size() == QSize(size, size)
                ? image
                : image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        icon.addPixmap(QPixmap::fromImage(sized));
    }
    return icon;
}

QIcon DesktopIcon(const std::vector<Image>& pictures) {
    QIcon icon;
    for (const Image& picture : pictures)
        if (!picture.empty()) icon.addPixmap(QPixmap::fromImage(ToQImage(picture)));
    return icon;
}

}  // namespace lg
