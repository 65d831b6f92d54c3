#include "platform/host/serial_devices.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <tuple>

namespace lg::host {

namespace fs = std::filesystem;

namespace {

const std::string kDevicePrefix = "/dev/";

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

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

struct ProcessScan {
    std::map<std::string, std::vector<DeviceUser>> usersByPath;
    bool complete = true;
};

std::string commandOf(TtyIo& io, const fs::path& process) {
    std::string command = io.readTextFile((process / "comm").string()).value_or("");
    while (!command.empty() && command.back() == '\n') command.pop_back();
    return command;
}

// The devices each process holds open: the targets of its /proc/PID/fd links.
ProcessScan scanProcesses(TtyIo& io, const KernelRoots& roots) {
    ProcessScan scan;
    const pid_t self = ::getpid();
    std::error_code ec;
    for (const auto& process : fs::directory_iterator(roots.proc, ec)) {
        const std::string pidText = process.path().filename().string();
        if (!allDigits(pidText) || pidText.size() > 9) continue;
        std::error_code fdError;
        fs::directory_iterator fds(process.path() / "fd", fdError);
        if (fdError) {
            // A process that ended meanwhile is no loss; one we may not look into is.
            if (fdError != std::errc::no_such_file_or_directory) scan.complete = false;
            continue;
        }
        const auto pid = static_cast<pid_t>(std::stol(pidText));
        std::vector<std::string> seen;
        for (const auto& fd : fds) {
            std::error_code linkError;
            const std::string target = fs::read_symlink(fd.path(), linkError).string();
            if (linkError == std::errc::permission_denied) scan.complete = false;
            if (linkError || target.rfind(kDevicePrefix, 0) != 0) continue;
            if (std::find(seen.begin(), seen.end(), target) != seen.end()) continue;
            seen.push_back(target);
            scan.usersByPath[target].push_back({pid, commandOf(io, process.path()), pid == self});
        }
    }
    return scan;
}

}  // namespace

SerialDeviceList ListSerialDevices(TtyIo& io, const KernelRoots& roots, const UucpLock& locks) {
    SerialDeviceList list;
    const auto byId = stableNames(roots);
    ProcessScan processes = scanProcesses(io, roots);
    list.usersComplete = processes.complete;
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
        device.lock = locks.ownerOf(device.devicePath);
        device.users = std::move(processes.usersByPath[device.devicePath]);
        list.devices.push_back(std::move(device));
    }
    std::sort(list.devices.begin(), list.devices.end(),
              [](const SerialDevice& a, const SerialDevice& b) {
                  return sortKey(a.name) < sortKey(b.name);
              });
    return list;
}

}  // namespace lg::host
