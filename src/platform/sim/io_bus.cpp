#include "platform/sim/io_bus.h"

namespace lg {

bool IoBus::map(std::uint16_t base, std::uint16_t size, IoDevice& device) {
    const std::uint32_t first = base;
    const std::uint32_t end = first + size;
    if (size == 0 || end > 0x10000) return false;
    for (const Range& range : ranges_) {
        if (first < range.base + range.size && range.base < end) return false;
    }
    ranges_.push_back(Range{first, size, &device});
    return true;
}

const IoBus::Range* IoBus::find(std::uint16_t port) const {
    for (const Range& range : ranges_) {
        if (port >= range.base && port < range.base + range.size) return &range;
    }
    return nullptr;
}

std::uint8_t IoBus::read(std::uint16_t port) {
    const Range* range = find(port);
    if (!range) return kFloatingBus;
    return range->device->read(static_cast<std::uint16_t>(port - range->base));
}

void IoBus::write(std::uint16_t port, std::uint8_t value) {
    if (const Range* range = find(port)) {
        range->device->write(static_cast<std::uint16_t>(port - range->base), value);
    }
}

}  // namespace lg
