#include "platform/host/devices/port_device_list.h"

#include <cstdio>
#include <filesystem>

#include "platform/host/devices/device_users.h"
#include "platform/host/devices/named_device.h"
#include "platform/host/devices/parallel_devices.h"
#include "platform/host/devices/serial_device_report.h"
#include "platform/host/devices/serial_devices.h"

namespace lg::host {

namespace {

constexpr std::string_view kDev = "/dev/";

// The kernel names its devices in /dev; a test's device tree stands in for it.
std::string inDeviceRoot(const KernelRoots& roots, const std::string& path) {
    if (path.empty() || path.compare(0, kDev.size(), kDev) != 0) return path;
    return roots.dev + "/" + path.substr(kDev.size());
}

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// The parts that are not empty, with separator between them.
std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!part.empty()) text += (text.empty() ? "" : separator) + part;
    }
    return text;
}

// What tells a serial device from the others: a USB adapter by its maker, product and serial
// number, a UART by its type and address, anything else by its driver.
std::string serialLabel(const SerialDevice& d) {
    if (d.usb) {
        const UsbIdentity& usb = d.usbIdentity;
        std::string label = joined({usb.manufacturer, usb.product}, " ");
        if (label.empty()) label = "USB " + usb.vendorId + ":" + usb.productId;
        if (!usb.serial.empty()) label += ", serial " + usb.serial;
        return label;
    }
    if (d.serialCore) return SerialDeviceHardware(d);
    return d.driver.empty() ? "serial device" : d.driver + " device";
}

std::string parallelHardware(const ParallelDevice& d) {
    std::string text = "parallel port";
    if (d.base != 0) text += " at I/O port " + hex(d.base);
    if (d.irq >= 0) text += ", IRQ " + std::to_string(d.irq);
    return text;
}

std::string parallelUse(const ParallelDevice& d) {
    std::vector<std::string> parts;
    if (!d.claimedBy.empty()) parts.push_back("claimed by " + d.claimedBy);
    for (const DeviceUser& user : d.users) {
        parts.push_back(user.self
                            ? "open in this program"
                            : "open in " + (user.command.empty() ? "a program" : user.command) +
                                  " (pid " + std::to_string(user.pid) + ")");
    }
    return parts.empty() ? "free" : joined(parts, "; ");
}

class Marker {
  public:
    Marker(HostPorts& ports, PortId port) : ports_(ports), port_(port) {}

    // Marks the device at path (and its stable name) with the ports that stand for it.
    void mark(PortDevice& device) const {
        const std::string real = RealDevicePath(device.path);
        std::vector<std::string> names;
        for (int i = 0; i < kPortCount; ++i) {
            const PortId other = PortAtIndex(i);
            if (other.kind != port_.kind) continue;
            if (RealDevicePath(ports_.map().devicePath(other)) != real) continue;
            names.push_back(PortName(other));
            if (other == port_) device.current = true;
        }
        device.ports = joined(names, ", ");
    }

  private:
    HostPorts& ports_;
    PortId port_;
};

}  // namespace

PortDeviceList ListDevicesForPort(HostPorts& ports, PortId port) {
    PortDeviceList list;
    list.current = ports.map().devicePath(port);
    const KernelRoots& roots = ports.roots();
    const Marker marker(ports, port);
    if (port.kind == PortKind::Serial) {
        const SerialDeviceList serial = ListSerialDevices(ports.io(), roots, ports.lock());
        for (const SerialDevice& d : serial.devices) {
            if (IsSpareSerialPort(d)) continue;
            PortDevice device;
            device.name = d.name;
            device.label = serialLabel(d);
            if (d.console) device.label += ", system console";
            device.console = d.console;
            device.path = inDeviceRoot(roots, d.devicePath);
            device.stableName = inDeviceRoot(roots, d.byIdPath);
            device.hardware = SerialDeviceHardware(d);
            device.driver = d.driver;
            device.use = SerialDeviceUse(d);
            // A stable name keeps the port on the adapter whichever socket it is plugged into.
            device.choice = device.stableName.empty() ? device.path : device.stableName;
            marker.mark(device);
            list.devices.push_back(std::move(device));
        }
        if (!serial.usersComplete) {
            list.note =
                "Some programs' open files could not be looked at: a device one of "
                "them holds open may show as free.";
        }
        return list;
    }
    const DeviceUsers users = ScanDeviceUsers(ports.io(), roots);
    for (const ParallelDevice& d : ListParallelDevices(ports.io(), roots, users)) {
        PortDevice device;
        device.name = d.name;
        device.label = parallelHardware(d);
        device.path = inDeviceRoot(roots, d.devicePath);
        device.hardware = device.label;
        device.driver = d.driver;
        device.use = parallelUse(d);
        device.choice = device.path;
        marker.mark(device);
        list.devices.push_back(std::move(device));
    }
    if (!users.complete) {
        list.note =
            "Some programs' open files could not be looked at: a port one of them "
            "holds open may show as free.";
    }
    return list;
}

}  // namespace lg::host
