#include "launch/device_argument.h"

#include <algorithm>

#include "monitor/monitor_state.h"
#include "platform/host/devices/named_device.h"
#include "platform/port_numbers.h"
#include "start_up/command_line.h"

namespace lg {

namespace {

std::optional<host::PortId> portOfNumber(std::int16_t number) {
    if (IsComPortNumber(number)) return host::PortId{host::PortKind::Serial, number};
    if (IsLptPortNumber(number)) {
        return host::PortId{host::PortKind::Parallel, number - kLptNumberBase};
    }
    return std::nullopt;
}

std::string numberOfPort(host::PortId port) {
    return std::to_string(port.kind == host::PortKind::Serial ? port.number
                                                              : kLptNumberBase + port.number);
}

}  // namespace

bool NamesADevice(const std::string& parameter) {
    return parameter.find('/') != std::string::npos;
}

std::string DeviceOnTheEmulatedPc(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (NamesADevice(arg)) {
            return arg +
                   " is a device of this computer; the emulated PC (--demo, --scenario, "
                   "--machine sim) has only its own ports";
        }
    }
    return {};
}

DeviceArgument TakeDeviceArgument(std::vector<std::string>& args, const host::DeviceMap& map) {
    std::vector<std::string> rest;
    std::vector<std::string> devices;
    std::size_t position = 0;
    for (const std::string& arg : args) {
        if (!NamesADevice(arg)) {
            rest.push_back(arg);
        } else {
            if (devices.empty()) position = rest.size();
            devices.push_back(arg);
        }
    }
    if (devices.empty()) return {};
    if (devices.size() > 1) {
        return {false, "one device at a time, please (" + devices[0] + ", " + devices[1] + ")", {}};
    }

    const CommandLine numbers = ParseCommandLine(rest);
    std::optional<host::PortId> requested = portOfNumber(numbers.CommandLinePort);
    if (numbers.CommandLinePort == kInvalidCommandLinePort) {
        return {false,
                "the port number beside " + devices[0] +
                    " must be 1-4 (COM1-COM4) or 129-131 (LPT1-LPT3)",
                {}};
    }
    host::NamedDeviceChoice choice = host::ChoosePortForDevice(devices[0], map, requested);
    if (!choice.choice) return {false, choice.error, {}};

    // The program looks at its first two parameters only.
    if (!requested) {
        rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(position, 1)),
                    numberOfPort(choice.choice->port));
    }
    args = std::move(rest);
    DeviceArgument result;
    if (!choice.choice->mapped) result.device = {{choice.choice->port, choice.choice->path}};
    return result;
}

DevicePanels TakeDeviceArguments(const std::vector<std::string>& args, const host::DeviceMap& map) {
    std::vector<std::string> devices;
    std::vector<std::string> rest;
    for (const std::string& arg : args) (NamesADevice(arg) ? devices : rest).push_back(arg);
    if (devices.size() < 2) {
        DevicePanel panel;
        panel.args = args;
        DeviceArgument named = TakeDeviceArgument(panel.args, map);
        if (!named.ok) return {false, named.error, {}};
        panel.device = named.device;
        return {true, {}, {panel}};
    }
    const CommandLine numbers = ParseCommandLine(rest);
    if (numbers.CommandLinePort != kNoCommandLinePort) {
        return {false,
                "a port number goes with one device only; several devices are each watched as "
                "the port they stand for",
                {}};
    }
    DevicePanels result;
    std::vector<std::string> seen;
    for (const std::string& device : devices) {
        host::NamedDeviceChoice choice = host::ChoosePortForDevice(device, map, std::nullopt);
        if (!choice.choice) return {false, choice.error, {}};
        const std::string real = host::RealDevicePath(choice.choice->path);
        if (std::find(seen.begin(), seen.end(), real) != seen.end()) {
            return {false, device + " is named twice", {}};
        }
        seen.push_back(real);
        DevicePanel panel;
        panel.args.push_back(numberOfPort(choice.choice->port));
        panel.args.insert(panel.args.end(), rest.begin(), rest.end());
        if (!choice.choice->mapped) panel.device = {{choice.choice->port, choice.choice->path}};
        panel.path = choice.choice->path;
        result.panels.push_back(std::move(panel));
    }
    return result;
}

}  // namespace lg
