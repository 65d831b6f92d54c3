#include "platform/sim/bios_data_area.h"

namespace lg {

BiosDataArea::BiosDataArea(const MachineConfig& config) {
    std::uint16_t serialCount = 0;
    for (int i = 0; i < kComPortCount; ++i) {
        const ComPortConfig& port = config.com[i];
        const bool present = port.type != UartType::None;
        setWord(static_cast<std::uint16_t>(kBiosComTable + 2 * i), present ? port.base : 0);
        if (present) ++serialCount;
    }
    std::uint16_t parallelCount = 0;
    for (int i = 0; i < kLptPortCount; ++i) {
        const LptPortConfig& port = config.lpt[i];
        setWord(static_cast<std::uint16_t>(kBiosLptTable + 2 * i), port.present ? port.base : 0);
        if (port.present) ++parallelCount;
    }
    setWord(kBiosEquipmentWord, static_cast<std::uint16_t>(
                                    kEquipmentFixedBits | (serialCount << kEquipmentSerialShift) |
                                    (parallelCount << kEquipmentParallelShift)));
}

void BiosDataArea::setWord(std::uint16_t offset, std::uint16_t value) {
    bytes_[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes_[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint16_t BiosDataArea::word(std::uint16_t offset) const {
    if (offset + 1u >= bytes_.size()) return 0;
    return static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
}

}  // namespace lg
