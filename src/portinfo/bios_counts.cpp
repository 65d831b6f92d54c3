#include "portinfo/bios_counts.h"

namespace lg {

namespace {
constexpr std::uint16_t kSerialCountMask = 0x0E00;
constexpr int kSerialCountShift = 9;
constexpr int kParallelTableEntries = 3;
}  // namespace

int SerialPortCount(std::uint16_t equipmentWord) {
    return (equipmentWord & kSerialCountMask) >> kSerialCountShift;
}

int ParallelPortCount(Hardware& hardware) {
    int count = 0;
    while (count < kParallelTableEntries &&
           hardware.BiosDataWord(static_cast<std::uint16_t>(kBiosLptBaseTable + 2 * count)) != 0) {
        ++count;
    }
    return count;
}

}  // namespace lg
