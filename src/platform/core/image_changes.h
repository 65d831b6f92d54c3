// What a paint changed: the window system keeps the image a window showed last and brings it up
// to date with each new paint, so that the screen needs to show only the part that differs.
#pragma once

#include "platform/image.h"
#include "platform/win_types.h"

namespace lg {

// Makes shown equal to painted by copying what differs, and returns the smallest rectangle
// that holds every difference: the whole image when the sizes differ, an empty rectangle
// (width or height 0) when nothing changed.
Rect CopyChanges(const Image& painted, Image& shown);

}  // namespace lg
