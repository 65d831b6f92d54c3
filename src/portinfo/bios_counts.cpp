#include "portinfo/bios_counts.h"

#include "platform/port_numbers.h"

namespace lg {

int SerialPortCount(std::uint16_t equipmentWord) {
    return (equipmentWord & kEquipmentSerialMask) >> kEquipmentSerialShift;
}

int ParallelPortCount(Hardware& hardware) {
    int count = 0;
    while (count < kLptPortCount &&
           hardware.BiosDataWord(static_cast<std::uint16_t>(kBiosLptTable + 2 * count)) != 0) {
        ++count;
    }
    return count;
}

}  // namespace lg
