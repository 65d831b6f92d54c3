// A device path among the program's parameters ("lineglow /dev/ttyUSB0 -AUTOCHECK"): taken out
// and replaced by the number of the port that watches it, so that the program sees the port
// as if it had been given by number.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/devices/device_map.h"
#include "platform/host/port_names.h"

namespace lg {

// Any parameter with a '/' names a device.
bool NamesADevice(const std::string& parameter);

struct DeviceArgument {
    bool ok = true;
    std::string error;  // one line, without the program's name
    // The port to map to the named device for this run (none when SYSTEM.INI already does).
    std::optional<std::pair<host::PortId, std::string>> device;
};

// For a run on the emulated PC, which has only its own ports: the error (one line, without the
// program's name) for a device path among the parameters; empty when there is none.
std::string DeviceOnTheEmulatedPc(const std::vector<std::string>& args);

// Rewrites args (the program's parameters) in place. Without a device there is nothing to do.
DeviceArgument TakeDeviceArgument(std::vector<std::string>& args, const host::DeviceMap& map);

// One panel of a run: the program's parameters as a run of its own would have them, and the
// device it watches.
struct DevicePanel {
    std::vector<std::string> args;
    std::optional<std::pair<host::PortId, std::string>> device;  // to map for this run
    std::string path;  // of several devices: this one, as given and made absolute
};
struct DevicePanels {
    bool ok = true;
    std::string error;  // one line, without the program's name
    std::vector<DevicePanel> panels;
};

// The panels the parameters ask for: one for a run without a device or with one (as
// TakeDeviceArgument has it), one per device when several are named ("lineglow /dev/ttyUSB0
// /dev/ttyUSB1"). Each of several devices is watched as the port a run of its own would watch
// it as; a port number cannot go with them, and a device named twice is an error. The other
// parameters (-AUTOCHECK) go to every panel.
DevicePanels TakeDeviceArguments(const std::vector<std::string>& args, const host::DeviceMap& map);

}  // namespace lg
