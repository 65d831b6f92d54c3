// What the lamp display has done so far, for tests and benchmarks: an ordinary paint loads and
// recolours nothing, a rebuild recolours each image it draws once.
#pragma once

namespace lg {

struct DisplayCounters {
    long bitmapLoads = 0;       // bitmaps loaded from the resources
    long imagesRecoloured = 0;  // recolour passes, one per loaded background, strip or lamp image
    long panelsComposed = 0;    // rebuilds of the composed panel
    long paints = 0;            // paints that reached the window
};

}  // namespace lg
