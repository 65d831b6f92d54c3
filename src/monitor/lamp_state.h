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

struct LampState {
    std::array<bool, kSerialLampCount> serial{};
    std::array<bool, kSerialLampCount> serialPrevious{};
    std::array<bool, kParallelLampCount> parallel{};
    std::array<bool, kParallelLampCount> parallelPrevious{};

    void clearAll() { *this = LampState{}; }
};

}  // namespace lg
