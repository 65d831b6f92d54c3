#include "platform/host/devices/serial_devices.h"

#include "platform/host/devices/system_consoles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <tuple>

namespace lg::host {

namespace fs = std::filesystem;

namespace {

const std::string kDevicePrefix = "/dev/";

// "ttyS10" sorts after "ttyS2": the name without its trailing number, then the number.
std::tuple<std::string, long, std::string> sortKey(const std::string& name) {
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    const std::string number = name.substr(digits);
    const long value = number.empty() || number.size() > 9 ? -1 : std::stol(number);
    return {name.substr(0, digits), value, name};
}

std::vector<std::string> ttyNames(const KernelRoots& roots) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(roots.sysfs) / "class" / "tty", ec)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// by-id entry for each kernel name: the links there point at "../../ttyUSB0".
std::map<std::string, std::string> stableNames(const KernelRoots& roots) {
    std::map<std::string, std::string> byName;
    const fs::path dir = fs::path(roots.dev) / "serial" / "by-id";
    std::error_code ec;
    std::vector<fs::path> links;
    for (const auto& entry : fs::directory_iterator(dir, ec)) links.push_back(entry.path());
    std::sort(links.begin(), links.end());
    for (const fs::path& link : links) {
        std::error_code linkError;
        const fs::path target = fs::read_symlink(link, linkError);
        if (linkError) continue;
        byName.emplace(target.filename().string(),
                       kDevicePrefix + "serial/by-id/" + link.filename().string());
    }
    return byName;
}

}  // namespace

SerialDeviceList ListSerialDevices(TtyIo& io, const KernelRoots& roots, const UucpLock& locks) {
    SerialDeviceList list;
    const auto byId = stableNames(roots);
    DeviceUsers processes = ScanDeviceUsers(io, roots);
    list.usersComplete = processes.complete;
    const SystemConsoles consoles = ReadSystemConsoles(io, roots);
    for (const std::string& name : ttyNames(roots)) {
        const SysfsTty tty = ReadSysfsTty(io, roots, name);
        if (!tty.hasDevice) continue;  // virtual consoles and the like
        SerialDevice device;
        device.name = name;
        device.devicePath = kDevicePrefix + name;
        if (auto found = byId.find(name); found != byId.end()) device.byIdPath = found->second;
        device.driver = tty.driver;
        device.serialCore = tty.serialCore;
        device.uartType = tty.type;
        device.ioPort = tty.ioPort;
        device.iomemBase = tty.iomemBase;
        device.irq = tty.irq;
        device.usb = tty.usb;
        device.usbIdentity = tty.usbIdentity;
        // The node in the device folder decides the lock's name (a link names its target's).
        device.lock = locks.ownerOf(roots.dev + "/" + name);
        device.users = std::move(processes.byPath[device.devicePath]);
        device.console = consoles.named(name);
        list.devices.push_back(std::move(device));
    }
    std::sort(list.devices.begin(), list.devices.end(),
              [](const SerialDevice& a, const SerialDevice& b) {
                  return sortKey(a.name) < sortKey(b.name);
              });
    return list;
}

}  // namespace lg::host
