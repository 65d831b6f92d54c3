#include "platform/host/devices/kernel_ports.h"

#include <cstdlib>
#include <optional>

#include "platform/host/devices/sysfs_tty.h"

namespace lg::host {

namespace {
// The first number of a kernel text file ("0x3F8\n", "4\n", "888\t1912\n").
std::optional<long> firstNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const char* begin = text->c_str();
    char* end = nullptr;
    long value = std::strtol(begin, &end, 0);
    if (end == begin) return std::nullopt;
    return value;
}
}  // namespace

std::string KernelDeviceName(const std::string& devicePath) {
    std::string path = devicePath;
    if (char* real = ::realpath(devicePath.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    return path.substr(path.find_last_of('/') + 1);
}

bool InDeviceFolder(const std::string& devicePath, const std::string& deviceFolder) {
    std::string path = devicePath;
    if (char* real = ::realpath(devicePath.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    std::string folder = deviceFolder;
    if (char* real = ::realpath(deviceFolder.c_str(), nullptr)) {
        folder = real;
        std::free(real);
    }
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

KernelPort QuerySerialPort(TtyIo& io, const KernelRoots& roots, const std::string& devicePath,
                           int fd) {
    KernelPort result;
    const SysfsTty sysfs = ReadSysfsTty(io, roots, KernelDeviceName(devicePath));
    if (sysfs.serialCore) {
        result.known = true;
        result.fromSysfs = true;
        result.type = sysfs.type;
        result.base = sysfs.ioPort;
        result.irq = sysfs.irq;
        return result;
    }
    if (sysfs.usb) {
        result.known = true;
        result.usb = true;
        return result;
    }
    SerialInfo info;
    if (fd >= 0 && io.tiocgserial(fd, info) >= 0) {
        result.known = true;
        result.type = info.type;
        result.base = info.port;
        result.irq = info.irq;
    }
    return result;
}

KernelPort QueryParallelPort(TtyIo& io, const KernelRoots& roots, const std::string& devicePath) {
    KernelPort result;
    const std::string dir = roots.proc + "/sys/dev/parport/" + KernelDeviceName(devicePath) + "/";
    if (auto base = firstNumber(io.readTextFile(dir + "base-addr"))) {
        result.known = true;
        result.base = static_cast<std::uint32_t>(*base);
        result.irq = static_cast<int>(firstNumber(io.readTextFile(dir + "irq")).value_or(-1));
    }
    return result;
}

}  // namespace lg::host
