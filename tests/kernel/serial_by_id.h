// /dev/serial/by-id and by-path in a guest without udev: the links made from sysfs as udev's
// rules make them, for a USB serial port by its identity (usb-VENDOR_MODEL_SERIAL-ifNN-portN,
// from the device's manufacturer, product and serial strings, blanks as '_') and for a UART on
// a PCI card by its slot (pci-0000:00:02.0), and links whose device went away removed, as udev
// does at the device's add and remove events.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace lg::test {

inline std::string SysfsText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    for (char& c : text) {
        if (c == ' ') c = '_';
    }
    return text;
}

inline void MakeSerialByIdLinks() {
    namespace fs = std::filesystem;
    const fs::path folder = "/dev/serial/by-id";
    const fs::path byPath = "/dev/serial/by-path";
    fs::create_directories(folder);
    fs::create_directories(byPath);
    std::error_code error;
    for (const fs::path& links : {folder, byPath}) {
        for (const fs::directory_entry& link : fs::directory_iterator(links, error)) {
            if (!fs::exists(link.path(), error)) fs::remove(link.path(), error);
        }
    }
    for (const fs::directory_entry& tty : fs::directory_iterator("/sys/class/tty", error)) {
        const std::string name = tty.path().filename().string();
        const fs::path card = fs::canonical(tty.path() / "device", error);
        if (!error && name.rfind("ttyS", 0) == 0 && fs::exists(card / "vendor") &&
            card.string().find("/pci") != std::string::npos) {
            const fs::path link = byPath / ("pci-" + card.filename().string());
            fs::remove(link, error);
            fs::create_symlink("../../" + name, link, error);
        }
        if (name.rfind("ttyUSB", 0) != 0) continue;
        const fs::path port = fs::canonical(tty.path() / "device", error);
        if (error) continue;
        const fs::path interface = port.parent_path();
        const fs::path usb = interface.parent_path();
        const std::string id = "usb-" + SysfsText(usb / "manufacturer") + "_" +
                               SysfsText(usb / "product") + "_" + SysfsText(usb / "serial") +
                               "-if" + SysfsText(interface / "bInterfaceNumber") + "-port" +
                               SysfsText(port / "port_number");
        fs::remove(folder / id, error);
        fs::create_symlink("../../" + name, folder / id, error);
    }
}

}  // namespace lg::test
