// Copies between the platform's images: a paste at a point and a nearest-pixel stretch.
#pragma once

#include "platform/image.h"
#include "platform/win_types.h"

namespace lg {

// Puts source with its top-left at `at` of target; what falls outside target is left out.
void PasteImage(Image& target, Point at, const Image& source);
// source stretched to size, each point taking the source point it falls on.
Image StretchImage(const Image& source, Size size);

}  // namespace lg
