#include "platform/sim/serial_cable.h"

namespace lg {

SerialCable::SerialCable(Uart& uart) : uart_(uart) {
    uart_.setPeer(this);
}

SerialCable::~SerialCable() {
    uart_.setPeer(nullptr);
    if (device_) device_->connect(nullptr);
}

void SerialCable::attach(SerialDevice* device) {
    if (device_) device_->connect(nullptr);
    device_ = device;
    deviceLines_ = StatusLines{};
    if (device_) {
        device_->connect(this);
        device_->dteControlLines(uart_.dtrOutput(), uart_.rtsOutput());
    }
    apply();
}

void SerialCable::setOverride(StatusLine line, std::optional<bool> level) {
    overrides_[static_cast<std::size_t>(line)] = level;
    apply();
}

void SerialCable::setDeviceLines(const StatusLines& lines) {
    deviceLines_ = lines;
    apply();
}

void SerialCable::apply() {
    auto pick = [this](StatusLine line, bool fromDevice) {
        const auto& forced = overrides_[static_cast<std::size_t>(line)];
        return forced.has_value() ? *forced : fromDevice;
    };
    StatusLines lines;
    lines.cts = pick(StatusLine::Cts, deviceLines_.cts);
    lines.dsr = pick(StatusLine::Dsr, deviceLines_.dsr);
    lines.dcd = pick(StatusLine::Dcd, deviceLines_.dcd);
    lines.ri = pick(StatusLine::Ri, deviceLines_.ri);
    uart_.setStatusInputs(lines);
}

void SerialCable::byteFromUart(std::uint8_t byte) {
    if (device_) device_->byteFromDte(byte);
}

void SerialCable::controlLinesFromUart(bool dtr, bool rts) {
    if (device_) device_->dteControlLines(dtr, rts);
}

}  // namespace lg
