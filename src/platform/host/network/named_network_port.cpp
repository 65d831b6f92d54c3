#include "platform/host/network/named_network_port.h"

#include <algorithm>
#include <cctype>

#include "platform/host/network/rfc2217/network_address.h"

namespace lg::host {

namespace {

bool sameAddress(const rfc2217::NetworkAddress& a, const rfc2217::NetworkAddress& b) {
    return a.port == b.port && std::equal(a.host.begin(), a.host.end(), b.host.begin(),
                                          b.host.end(), [](char x, char y) {
                                              return std::tolower(static_cast<unsigned char>(x)) ==
                                                     std::tolower(static_cast<unsigned char>(y));
                                          });
}

}  // namespace

NamedDeviceChoice ChoosePortForNetworkAddress(std::string_view text, const DeviceMap& map,
                                              std::optional<PortId> requested) {
    rfc2217::NetworkAddressResult parsed = rfc2217::ParseNetworkAddress(text);
    if (!parsed.address) return {std::nullopt, parsed.error};
    const std::string address = parsed.address->text();
    auto mapsThisAddress = [&](PortId port) {
        rfc2217::NetworkAddressResult mapped = rfc2217::ParseNetworkAddress(map.devicePath(port));
        return mapped.address && sameAddress(*mapped.address, *parsed.address);
    };
    if (requested) {
        if (requested->kind != PortKind::Serial) {
            return {std::nullopt, address +
                                      " is a serial port on the network and cannot be watched as " +
                                      PortName(*requested)};
        }
        return {NamedDevicePort{*requested, address, mapsThisAddress(*requested)}, {}};
    }
    for (int n = 1; n <= kComPortCount; ++n) {
        PortId port{PortKind::Serial, n};
        if (mapsThisAddress(port)) return {NamedDevicePort{port, address, true}, {}};
    }
    return {NamedDevicePort{PortId{PortKind::Serial, 1}, address, false}, {}};
}

}  // namespace lg::host
