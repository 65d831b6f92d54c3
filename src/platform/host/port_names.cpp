#include "platform/host/port_names.h"

#include <cctype>

namespace lg::host {

namespace {
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}
}  // namespace

std::optional<PortId> ParsePortName(std::string_view name) {
    if (name.size() != 4 || !std::isdigit(static_cast<unsigned char>(name[3]))) return std::nullopt;
    int number = name[3] - '0';
    if (startsWithNoCase(name, "COM") && number >= 1 && number <= kSerialPortCount)
        return PortId{PortKind::Serial, number};
    if (startsWithNoCase(name, "LPT") && number >= 1 && number <= kParallelPortCount)
        return PortId{PortKind::Parallel, number};
    return std::nullopt;
}

std::optional<PortId> PortFromCommId(std::int16_t id) {
    if (id >= 0 && id < kSerialPortCount) return PortId{PortKind::Serial, id + 1};
    if (id >= 128 && id < 128 + kParallelPortCount) return PortId{PortKind::Parallel, id - 127};
    return std::nullopt;
}

std::int16_t CommIdOf(PortId port) {
    return static_cast<std::int16_t>(port.kind == PortKind::Serial ? port.number - 1
                                                                   : 127 + port.number);
}

int PortIndex(PortId port) {
    return port.kind == PortKind::Serial ? port.number - 1 : kSerialPortCount + port.number - 1;
}

PortId PortAtIndex(int index) {
    return index < kSerialPortCount ? PortId{PortKind::Serial, index + 1}
                                    : PortId{PortKind::Parallel, index - kSerialPortCount + 1};
}

std::string PortName(PortId port) {
    return (port.kind == PortKind::Serial ? "COM" : "LPT") + std::to_string(port.number);
}

}  // namespace lg::host
