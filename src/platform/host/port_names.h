// Port names and communications ids: COM1-COM4 are ids 0-3, LPT1-LPT3 are ids 128-130.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/port_numbers.h"

namespace lg::host {

enum class PortKind { Serial, Parallel };

struct PortId {
    PortKind kind = PortKind::Serial;
    int number = 1;  // COMn / LPTn
    friend bool operator==(const PortId&, const PortId&) = default;
};

// "COM1".."COM4", "LPT1".."LPT3" in any case; nothing for any other name.
std::optional<PortId> ParsePortName(std::string_view name);
// (Inline: the driver maps ids and ports at every call of a tick.)
inline std::optional<PortId> PortFromCommId(std::int16_t id) {
    if (id >= 0 && id < kComPortCount) return PortId{PortKind::Serial, id + 1};
    if (id >= 128 && id < 128 + kLptPortCount) return PortId{PortKind::Parallel, id - 127};
    return std::nullopt;
}
inline std::int16_t CommIdOf(PortId port) {
    return static_cast<std::int16_t>(port.kind == PortKind::Serial ? port.number - 1
                                                                   : 127 + port.number);
}
// 0-3 for COM1-COM4, 4-6 for LPT1-LPT3: the index into per-port tables.
inline int PortIndex(PortId port) {
    return port.kind == PortKind::Serial ? port.number - 1 : kComPortCount + port.number - 1;
}
inline PortId PortAtIndex(int index) {
    return index < kComPortCount ? PortId{PortKind::Serial, index + 1}
                                 : PortId{PortKind::Parallel, index - kComPortCount + 1};
}
std::string PortName(PortId port);

}  // namespace lg::host
