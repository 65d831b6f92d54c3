// Pixel operations on the program's bitmaps (lg::Image): single pixels, the nearest colour the
// screen can show, and copies of rectangles clipped to both images.
#pragma once

#include "platform/image.h"
#include "platform/win_types.h"

namespace lg {

// The colour the screen really shows for c. The screen is true-colour, so every colour shows as
// itself; a palette screen would map c to its nearest palette entry here.
COLORREF GetNearestColor(COLORREF c);

inline COLORREF GetPixel(const Image& image, int x, int y) {
    return image.get(x, y);
}
inline void SetPixel(Image& image, int x, int y, COLORREF c) {
    image.set(x, y, c);
}

// Copies the w x h rectangle at (srcX, srcY) of source to (dstX, dstY) of target. Points that lie
// outside either image are not copied.
void BitBlt(Image& target, int dstX, int dstY, int w, int h, const Image& source, int srcX,
            int srcY);

// Copies the srcW x srcH rectangle at (srcX, srcY) of source onto the dstW x dstH rectangle at
// (dstX, dstY) of target, each target point taking the source point it falls on. Points outside
// either image are not copied.
void StretchBlt(Image& target, int dstX, int dstY, int dstW, int dstH, const Image& source,
                int srcX, int srcY, int srcW, int srcH);

// source scaled to w x h, each target point the average of the part of source it covers (the
// whole picture kept, no point dropped); empty for an empty source or size.
Image ScaleImage(const Image& source, int w, int h);

// The top-left w x h of image (smaller where the image is).
Image CropImage(const Image& image, int w, int h);

}  // namespace lg
