// The 3D frames of the composed panel and icon and the etched line under the lamp labels of the
// single-row panels. r and b are the width and height of the client area: rows run over
// x = 0 ... r and columns over y = 0 ... b; points outside the image are left alone.
#pragma once

#include "platform/image.h"

namespace lg {

// mode is 3D Display: 1 recessed, 2 raised, anything else no frame. Two pixels wide.
void DrawPanelFrame(Image& panel, int r, int b, int mode);

// mode is 3D Icon: 0 a black line, 1 recessed, 2 raised, anything else no frame. One pixel wide.
void DrawIconFrame(Image& icon, int r, int b, int mode);

// Grey row 22 and white row 23 for x = 1 ... r - 2.
void DrawEtchedSeparator(Image& panel, int r);

}  // namespace lg
