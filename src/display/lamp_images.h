// The lamp images: one cache slot per lamp resource, the images each layout code draws in the
// round and the flat look, and which image a lamp gets.
#pragma once

#include <optional>
#include <string_view>

#include "settings/port_settings.h"

namespace lg {

enum LampSlot : int {
    kLightOnR,
    kLightOffR,
    kLightOnF,
    kLightOffF,
    kLightOnLargeR,
    kLightOffLargeR,
    kLightOnLargeF,
    kLightOffLargeF,
    kLightOnModemR,
    kLightOffModemR,
    kNoLightModemR,
    kLightOnModemF,
    kLightOffModemF,
    kNoLightModemF,
    kLightOnParallel,
    kLightOffParallel,
    kLightOnParallelSmall,
    kLightOffParallelSmall,
    kLightOnTitleF,
    kLightOffTitleF,
    kNoLightTitle,
    kNoLightR,
    kNoLightF,
    kNoLightLargeR,
    kNoLightLargeF,
    kLampSlotCount,
};

std::string_view LampResourceName(LampSlot slot);

struct LampImageSet {
    LampSlot lit;
    LampSlot dark;
    std::optional<LampSlot> noLight;
    int recolourWidth;  // the rectangle recoloured after loading
    int recolourHeight;
    // The image of a line that the port cannot tell (a pty without a modem behind it): the
    // layout's no-light image, or one of the same look for the layouts that have none.
    std::optional<LampSlot> unknownLine;
};

// The images of a lamp layout code in the round (LampLook 1) or flat look; nothing for an
// unknown code.
std::optional<LampImageSet> LampImagesFor(int code, bool round);

// The modem-status and modem-control lines, which are unknown while the port cannot tell them.
bool IsPortLine(int serialLamp);

// Whether a dark lamp at column of code gets the no-light image: OH (3) and SYN (10) of the
// 12-lamp layout always, ARQ (11) while neither spy connect setting is on; the title strip
// the same while it shows the 12 lamps.
bool UsesNoLightImage(int code, int column, const PortSettings& settings);

}  // namespace lg
