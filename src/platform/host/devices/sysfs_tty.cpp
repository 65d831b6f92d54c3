#include "platform/host/devices/sysfs_tty.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace lg::host {

namespace fs = std::filesystem;

namespace {

// The first number of an attribute ("0x3F8\n", "4\n"); nothing when there is none.
std::optional<unsigned long long> numberIn(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const char* begin = text->c_str();
    char* end = nullptr;
    unsigned long long value = std::strtoull(begin, &end, 0);
    if (end == begin) return std::nullopt;
    return value;
}

// An attribute without its line end.
std::string textIn(const std::optional<std::string>& text) {
    if (!text) return {};
    std::string value = *text;
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' '))
        value.pop_back();
    return value;
}

std::string linkName(const fs::path& link) {
    std::error_code ec;
    fs::path target = fs::read_symlink(link, ec);
    return ec ? std::string() : target.filename().string();
}

// The device that a driver serves: the serial core puts devices of its own ("serial-base":
// controller and port) between the tty and the device of the real driver; those are skipped.
fs::path drivingDevice(const fs::path& device) {
    fs::path at = device;
    while (linkName(at / "subsystem") == "serial-base" && at.has_parent_path() &&
           at.parent_path() != at) {
        at = at.parent_path();
    }
    return at;
}

// The USB device a tty hangs below: the nearest folder upwards with an idVendor attribute.
std::optional<fs::path> usbDeviceAbove(TtyIo& io, const fs::path& device, const fs::path& top) {
    for (fs::path at = device; !at.empty() && at != top && at != at.root_path();
         at = at.parent_path()) {
        if (io.readTextFile((at / "idVendor").string())) return at;
    }
    return std::nullopt;
}

}  // namespace

SysfsTty ReadSysfsTty(TtyIo& io, const KernelRoots& roots, const std::string& name) {
    SysfsTty tty;
    const fs::path dir = fs::path(roots.sysfs) / "class" / "tty" / name;
    std::error_code ec;
    tty.exists = fs::exists(dir, ec);
    if (auto type = numberIn(io.readTextFile((dir / "type").string()))) {
        tty.serialCore = true;
        tty.type = static_cast<int>(*type);
        tty.ioPort = static_cast<std::uint32_t>(
            numberIn(io.readTextFile((dir / "port").string())).value_or(0));
        tty.iomemBase = numberIn(io.readTextFile((dir / "iomem_base").string())).value_or(0);
        tty.irq = static_cast<int>(numberIn(io.readTextFile((dir / "irq").string())).value_or(0));
    }
    if (!tty.exists) return tty;

    const fs::path device = fs::canonical(dir / "device", ec);
    if (ec) return tty;
    tty.hasDevice = true;
    const fs::path driving = drivingDevice(device);
    const fs::path driver = fs::canonical(driving / "driver", ec);
    if (!ec) {
        tty.driver = driver.filename().string();
        tty.driverPath = driver.string();
    }
    const fs::path top = fs::path(roots.sysfs) / "devices";
    if (auto usb = usbDeviceAbove(io, device, fs::weakly_canonical(top, ec))) {
        tty.usb = true;
        auto attribute = [&](const char* file) {
            return textIn(io.readTextFile((*usb / file).string()));
        };
        tty.usbIdentity = {attribute("idVendor"), attribute("idProduct"), attribute("serial"),
                           attribute("manufacturer"), attribute("product")};
    }
    return tty;
}

}  // namespace lg::host
