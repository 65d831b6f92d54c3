// A port on the network named on the command line ("lineglow rfc2217://HOST:PORT"): it is
// watched as the COM port that SYSTEM.INI [Devices] maps to the same address, else as COM1, or
// as the COM port given beside it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/host/devices/device_map.h"
#include "platform/host/devices/named_device.h"

namespace lg::host {

NamedDeviceChoice ChoosePortForNetworkAddress(std::string_view text, const DeviceMap& map,
                                              std::optional<PortId> requested);

}  // namespace lg::host
