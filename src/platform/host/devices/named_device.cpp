#include "platform/host/devices/named_device.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/host/network/named_network_port.h"
#include "platform/host/network/rfc2217/network_address.h"

namespace lg::host {

namespace fs = std::filesystem;

namespace {

const char* kindWords(PortKind kind) {
    return kind == PortKind::Serial ? "a serial device" : "a parallel port";
}

}  // namespace

std::string RealDevicePath(std::string_view path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) absolute = fs::path(path);
    fs::path real = fs::weakly_canonical(absolute, ec);
    return ec ? absolute.lexically_normal().string() : real.string();
}

PortKind KindOfDevice(std::string_view realPath) {
    std::string_view name = realPath.substr(realPath.rfind('/') + 1);
    constexpr std::string_view kParport = "parport";
    if (name.size() > kParport.size() && name.substr(0, kParport.size()) == kParport) {
        bool digits = true;
        for (char c : name.substr(kParport.size())) {
            digits = digits && std::isdigit(static_cast<unsigned char>(c));
        }
        if (digits) return PortKind::Parallel;
    }
    return PortKind::Serial;
}

NamedDeviceChoice ChoosePortForDevice(std::string_view path, const DeviceMap& map,
                                      std::optional<PortId> requested) {
    if (rfc2217::IsNetworkAddress(path)) return ChoosePortForNetworkAddress(path, map, requested);
    std::error_code ec;
    fs::path absolute = fs::absolute(fs::path(path), ec);
    if (ec) absolute = fs::path(path);
    const std::string given = absolute.lexically_normal().string();
    struct stat facts {};
    if (::stat(given.c_str(), &facts) != 0) {
        return {std::nullopt, std::string(path) + ": no such device"};
    }
    if (!S_ISCHR(facts.st_mode)) {
        return {std::nullopt, std::string(path) + " is not a serial or parallel device"};
    }
    const std::string real = RealDevicePath(given);
    const PortKind kind = KindOfDevice(real);
    auto mapsThisDevice = [&](PortId port) { return RealDevicePath(map.devicePath(port)) == real; };

    if (requested) {
        if (requested->kind != kind) {
            return {std::nullopt, std::string(path) + " is " + kindWords(kind) +
                                      " and cannot be watched as " + PortName(*requested)};
        }
        return {NamedDevicePort{*requested, given, mapsThisDevice(*requested)}, {}};
    }
    for (int i = 0; i < kPortCount; ++i) {
        PortId port = PortAtIndex(i);
        if (port.kind == kind && mapsThisDevice(port))
            return {NamedDevicePort{port, given, true}, {}};
    }
    return {NamedDevicePort{PortId{kind, 1}, given, false}, {}};
}

}  // namespace lg::host
