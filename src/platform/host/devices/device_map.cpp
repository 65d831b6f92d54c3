#include "platform/host/devices/device_map.h"

#include <cctype>
#include <optional>

namespace lg::host {

namespace {
constexpr std::size_t kValueBuffer = 256;

std::string defaultDevice(PortId port) {
    return port.kind == PortKind::Serial ? "ttyS" + std::to_string(port.number - 1)
                                         : "parport" + std::to_string(port.number - 1);
}
}  // namespace

std::optional<std::uint16_t> ParseHexBase(std::string_view value) {
    if (value.empty() || value.size() > 8) return std::nullopt;
    std::uint32_t result = 0;
    for (char c : value) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        int digit = std::isdigit(static_cast<unsigned char>(c))
                        ? c - '0'
                        : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        result = result * 16 + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::uint16_t>(result & 0xFFFF);
}

DeviceMap::DeviceMap(Profile& profile, std::string_view systemIniPath, std::string deviceRoot)
    : deviceRoot_(std::move(deviceRoot)) {
    for (int i = 0; i < kPortCount; ++i) reread(PortAtIndex(i), profile, systemIniPath);
    for (int n = 3; n <= 4; ++n) {
        std::string key = "COM" + std::to_string(n) + "Base";
        std::string value =
            profile.GetPrivateProfileString("386Enh", key, "", kValueBuffer, systemIniPath);
        if (auto base = ParseHexBase(value)) comBases_[n - 1] = *base;
    }
}

void DeviceMap::reread(PortId port, Profile& profile, std::string_view systemIniPath) {
    const std::string fallback = defaultDevice(port);
    std::string path = profile.GetPrivateProfileString("Devices", PortName(port), fallback,
                                                       kValueBuffer, systemIniPath);
    // A key without a value maps the port to no device at all.
    if (!path.empty() && path.find('/') == std::string::npos) path = deviceRoot_ + "/" + path;
    paths_[PortIndex(port)] = path;
}

std::uint16_t DeviceMap::standardBase(PortId port) const {
    return port.kind == PortKind::Serial ? comBases_[port.number - 1] : 0;
}

}  // namespace lg::host
