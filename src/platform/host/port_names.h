// Port names and communications ids: COM1-COM4 are ids 0-3, LPT1-LPT3 are ids 128-130.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lg::host {

enum class PortKind { Serial, Parallel };

struct PortId {
    PortKind kind = PortKind::Serial;
    int number = 1;  // COMn / LPTn
    friend bool operator==(const PortId&, const PortId&) = default;
};

constexpr int kSerialPortCount = 4;
constexpr int kParallelPortCount = 3;
constexpr int kPortCount = kSerialPortCount + kParallelPortCount;

// "COM1".."COM4", "LPT1".."LPT3" in any case; nothing for any other name.
std::optional<PortId> ParsePortName(std::string_view name);
std::optional<PortId> PortFromCommId(std::int16_t id);
std::int16_t CommIdOf(PortId port);
// 0-3 for COM1-COM4, 4-6 for LPT1-LPT3: the index into per-port tables.
int PortIndex(PortId port);
PortId PortAtIndex(int index);
std::string PortName(PortId port);

}  // namespace lg::host
