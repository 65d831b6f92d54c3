#include "platform/host/devices/serial_device_report.h"

#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/host/devices/kernel_uart_types.h"

namespace lg::host {

namespace {

constexpr const char* kIndent = "    ";

std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

std::string program(const std::string& command, pid_t pid) {
    return (command.empty() ? "a program" : command) + " (pid " + std::to_string(pid) + ")";
}

std::string commandOf(const SerialDevice& d, pid_t pid) {
    for (const DeviceUser& user : d.users) {
        if (user.pid == pid) return user.command;
    }
    return {};
}

}  // namespace

bool IsSpareSerialPort(const SerialDevice& d) {
    return d.serialCore && !d.uartFound() && d.ioPort == 0 && d.iomemBase == 0;
}

std::string SerialDeviceHardware(const SerialDevice& d) {
    std::string line;
    if (d.usb) {
        const UsbIdentity& usb = d.usbIdentity;
        line = "USB " + usb.vendorId + ":" + usb.productId;
        if (!usb.serial.empty()) line += " serial " + usb.serial;
        std::string name = usb.manufacturer;
        if (!usb.product.empty()) name += (name.empty() ? "" : " ") + usb.product;
        if (!name.empty()) line += " (" + name + ")";
        line += ", no UART registers";
    } else if (d.serialCore) {
        line = d.uartFound() ? "UART " + KernelUartTypeName(d.uartType) : "no UART found";
        if (d.ioPort != 0) {
            line += " at I/O port " + hex(d.ioPort);
        } else if (d.iomemBase != 0) {
            line += " at memory " + hex(d.iomemBase);
        }
        if (d.irq > 0) line += ", IRQ " + std::to_string(d.irq);
    } else {
        line = "no UART registers";
    }
    return line;
}

std::string SerialDeviceUse(const SerialDevice& d) {
    std::vector<std::string> parts;
    if (d.console) parts.push_back("system console");
    switch (d.lock.holder) {
        case UucpLock::Holder::Other:
            if (d.lock.pid > 0) {
                parts.push_back("locked by " + program(commandOf(d, d.lock.pid), d.lock.pid));
            } else if (d.lock.reading == UucpLock::Reading::Unreadable) {
                parts.push_back("locked (the lock file cannot be read: " + d.lock.error + ")");
            } else {
                parts.push_back("locked (the lock file names no process)");
            }
            break;
        case UucpLock::Holder::Us:
            parts.push_back("locked by this program");
            break;
        case UucpLock::Holder::Stale:
            parts.push_back("stale lock of pid " + std::to_string(d.lock.pid) +
                            ", which has ended");
            break;
        case UucpLock::Holder::None:
            break;
    }
    for (const DeviceUser& user : d.users) {
        parts.push_back(user.self ? "open in this program"
                                  : "open in " + program(user.command, user.pid));
    }
    if (parts.empty()) return "free";
    std::string line;
    for (const std::string& part : parts) line += (line.empty() ? "" : "; ") + part;
    return line;
}

namespace {

// "ttyS4-ttyS31" for a run of consecutive numbers with the same stem.
std::string nameRanges(const std::vector<std::string>& names) {
    auto split = [](const std::string& name) {
        std::size_t digits = name.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
        const std::string number = name.substr(digits);
        return std::pair{name.substr(0, digits),
                         number.empty() || number.size() > 9 ? -1L : std::stol(number)};
    };
    std::string text;
    for (std::size_t i = 0; i < names.size();) {
        std::size_t j = i;
        const auto [stem, first] = split(names[i]);
        while (j + 1 < names.size() && first >= 0 && split(names[j + 1]).first == stem &&
               split(names[j + 1]).second == split(names[j]).second + 1) {
            ++j;
        }
        text += (text.empty() ? "" : ", ") + names[i] + (j > i ? "-" + names[j] : "");
        i = j + 1;
    }
    return text;
}

}  // namespace

std::string SerialDeviceReport(const SerialDeviceList& list,
                               const std::map<std::string, std::string>& portOfDevice) {
    std::string report = "Serial devices of this machine\n";
    std::vector<std::string> withoutUart;
    bool any = false;
    for (const SerialDevice& d : list.devices) {
        if (IsSpareSerialPort(d)) {
            withoutUart.push_back(d.name);
            continue;
        }
        any = true;
        std::string head = d.name + "  " + d.devicePath;
        if (auto port = portOfDevice.find(d.name); port != portOfDevice.end())
            head += "  " + port->second;
        report += head + "\n";
        std::string hardware = SerialDeviceHardware(d);
        if (!d.driver.empty()) hardware += "; driver " + d.driver;
        report += kIndent + hardware + "\n";
        if (!d.byIdPath.empty()) report += kIndent + d.byIdPath + "\n";
        report += kIndent + SerialDeviceUse(d) + "\n";
    }
    if (!any) report += "none\n";
    if (!withoutUart.empty()) {
        report += "No UART found at " + nameRanges(withoutUart) + "\n";
    }
    if (!list.usersComplete) {
        report +=
            "Some programs' open files could not be looked at: a device one of them holds open "
            "may show as free.\n";
    }
    return report;
}

}  // namespace lg::host
