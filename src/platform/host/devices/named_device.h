// A device named on the command line ("lineglow /dev/ttyUSB0"): the port that watches it. The
// port is the one SYSTEM.INI [Devices] maps to the same device (links such as
// /dev/serial/by-id/... count as the device they point to), else COM1, or LPT1 for a parallel
// port. The map is changed for the run only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/host/devices/device_map.h"
#include "platform/host/port_names.h"

namespace lg::host {

// The device a path stands for, with symbolic links (/dev/serial/by-id/...) followed as far as
// they lead; the path made absolute when nothing is there.
std::string RealDevicePath(std::string_view path);

// The kind of port a device is, from its real name: parportN (ppdev) is a parallel port, any
// other device a serial port.
PortKind KindOfDevice(std::string_view realPath);

struct NamedDevicePort {
    PortId port;
    std::string path;     // as given, made absolute; the device the port watches
    bool mapped = false;  // SYSTEM.INI already maps the port to this device
};

struct NamedDeviceChoice {
    std::optional<NamedDevicePort> choice;
    std::string error;  // one line for the user when there is no choice
};

// requested: a port number given beside the device; the device is then watched as that port,
// which must be of the device's kind. A path that names no character device is an error. A
// port on the network (rfc2217://HOST:PORT) is a serial port.
NamedDeviceChoice ChoosePortForDevice(std::string_view path, const DeviceMap& map,
                                      std::optional<PortId> requested);

}  // namespace lg::host
