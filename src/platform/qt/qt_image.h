// Our images (COLORREF pixels, 0x00BBGGRR) as QImages and back, and saving them as PNG.
#pragma once

#include <QImage>
#include <string>

#include "platform/image.h"
#include "platform/win_types.h"

class QColor;

namespace lg {

QColor ToQColor(COLORREF colour);
// The image's own pixels as a QImage, without a copy: COLORREF (0x00BBGGRR) is Qt's RGBX8888
// byte for byte, with 0 where Qt keeps 255 in the fourth byte. Drawn onto an opaque image
// (RGB32, as widgets' backing stores are) it shows as it is. Valid while the image keeps its
// pixels; read-only.
QImage WrapImage(const Image& image);
// A copy of the part of the image inside the rectangle (which must lie inside it), as
// Format_RGB32.
QImage ToQImage(const Image& image, const Rect& part);
QImage ToQImage(const Image& image);
Image FromQImage(const QImage& image);
// Copies a QImage into the image with its top-left at the point, clipped to the image.
void CopyInto(const QImage& source, Image& target, Point at);

bool SavePng(const Image& image, const std::string& path);

}  // namespace lg
