#include "platform/sim/parallel_port.h"

#include "platform/sim/io_bus.h"

namespace lg {

namespace {
constexpr std::uint16_t kDataOffset = 0;
constexpr std::uint16_t kStatusOffset = 1;
constexpr std::uint16_t kControlOffset = 2;
constexpr std::uint8_t kPowerOnStatus = 0xDF;
constexpr std::uint8_t kPowerOnControl = 0x0C;
}  // namespace

void ParallelPort::reset() {
    data_ = 0;
    status_ = kPowerOnStatus;
    control_ = kPowerOnControl;
}

std::uint8_t ParallelPort::read(std::uint16_t offset) {
    switch (offset) {
        case kDataOffset:
            return data_;
        case kStatusOffset:
            return static_cast<std::uint8_t>(status_ | kLptStatusFixedBits);
        case kControlOffset:
            return static_cast<std::uint8_t>(control_ | kLptControlFixedBits);
        default:
            return kFloatingBus;
    }
}

void ParallelPort::write(std::uint16_t offset, std::uint8_t value) {
    if (offset == kDataOffset) data_ = value;
    if (offset == kControlOffset) control_ = value;
}

void ParallelPort::setFromCable(LptRegister reg, std::uint8_t value) {
    switch (reg) {
        case LptRegister::Data:
            data_ = value;
            break;
        case LptRegister::Status:
            status_ = value;
            break;
        case LptRegister::Control:
            control_ = value;
            break;
    }
}

}  // namespace lg
