#include "platform/qt/high_dpi.h"

#include <QGuiApplication>

namespace lg {

void UseWholeDevicePixelRatios() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

}  // namespace lg
