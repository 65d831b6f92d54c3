// The lamp flags of the watched port, each with the copy of the previous sample.
#pragma once

#include <array>

namespace lg {

// Indices of the serial lamps.
enum SerialLamp : int {
    kCTS = 0,
    kRTS = 1,
    kRI = 2,
    kPreviousRI = 3,
    kDCD = 4,
    kPreviousDCD = 5,
    kDSR = 6,
    kTD = 7,
    kRD = 8,
    kDTR = 9,
    kARQ = 10,
};

constexpr int kSerialLampCount = 11;
// Parallel lamps: 0-7 data register bits 0-7, 8-15 status, 16-23 control.
constexpr int kParallelLampCount = 24;

// Serial lamps the driver reported between two samples (a line change, the first byte of a
// burst): the lamps show them at once, and the next sample takes over. Nothing else of the
// monitor reads them, so logs, sounds and counts follow the samples alone.
struct FreshLamps {
    std::array<bool, kSerialLampCount> known{};
    std::array<bool, kSerialLampCount> lit{};

    void set(SerialLamp lamp, bool on) {
        known[lamp] = true;
        lit[lamp] = on;
    }
    void forget(SerialLamp lamp) { known[lamp] = false; }
    void clear() { known.fill(false); }
};

struct LampState {
    std::array<bool, kSerialLampCount> serial{};
    std::array<bool, kSerialLampCount> serialPrevious{};
    std::array<bool, kParallelLampCount> parallel{};
    std::array<bool, kParallelLampCount> parallelPrevious{};
    FreshLamps fresh;

    void clearAll() { *this = LampState{}; }
    // The lamps as the display shows them: the last sample with what came since.
    LampState shown() const {
        LampState lamps = *this;
        for (int i = 0; i < kSerialLampCount; ++i) {
            if (fresh.known[i]) lamps.serial[i] = fresh.lit[i];
        }
        return lamps;
    }
};

}  // namespace lg
