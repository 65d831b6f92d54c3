// The devices of the emulated PC, as the "Device..." command offers them: each port is wired to
// its own UART or parallel port and cannot be moved.
#include <cstdio>

#include "platform/ascii_text.h"
#include "platform/sim/comm_driver.h"

namespace lg {

namespace {

std::string hex(std::uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string portName(bool parallel, int index) {
    return (parallel ? "LPT" : "COM") + std::to_string(index + 1);
}

constexpr const char* kDriver = "comm.drv";

}  // namespace

PortDeviceList SimCommDriver::ListPortDevices(std::int16_t id) {
    PortDeviceList list;
    const bool parallel = id >= kFirstLptId && id < kFirstLptId + kLptPortCount;
    if (!parallel && (id < 0 || id >= kComPortCount)) return list;
    const int watched = parallel ? id - kFirstLptId : id;
    const bool present =
        parallel ? config_.lpt[watched].present : config_.com[watched].type != UartType::None;
    const std::uint16_t base = parallel ? config_.lpt[watched].base : config_.com[watched].base;
    list.current = present ? portName(parallel, watched) + "'s own " +
                                 (parallel ? "parallel port" : "UART") + " at " + hex(base)
                           : "nothing at " + hex(base);
    const int count = parallel ? kLptPortCount : kComPortCount;
    for (int index = 0; index < count; ++index) {
        PortDevice device;
        device.name = portName(parallel, index);
        device.ports = device.name;
        device.choice = device.name;
        device.driver = kDriver;
        device.current = index == watched;
        if (parallel) {
            const LptPortConfig& lpt = config_.lpt[index];
            if (!lpt.present) continue;
            device.path = "I/O port " + hex(lpt.base);
            device.label = "parallel port at " + hex(lpt.base);
            device.hardware = "parallel port at I/O port " + hex(lpt.base);
            device.use = lptOpen_[index] ? "open in a program" : "free";
        } else {
            const ComPortConfig& com = config_.com[index];
            if (com.type == UartType::None) continue;
            const bool modem = config_.modemPort == index + 1;
            device.path = "I/O port " + hex(com.base);
            device.label = std::string("UART ") + UartTypeName(com.type) + " at " + hex(com.base) +
                           (modem ? ", with the modem" : "");
            device.hardware = std::string("UART ") + UartTypeName(com.type) + " at I/O port " +
                              hex(com.base) + ", IRQ " + std::to_string(com.irq) +
                              (modem ? "; a modem on its cable" : "");
            device.use = com_[index].open ? "open in a program" : "free";
        }
        list.devices.push_back(std::move(device));
    }
    return list;
}

PortDeviceChange SimCommDriver::SetPortDevice(std::int16_t id, std::string_view choice) {
    const bool parallel = id >= kFirstLptId && id < kFirstLptId + kLptPortCount;
    if (!parallel && (id < 0 || id >= kComPortCount)) return {false, "There is no such port."};
    const std::string name = portName(parallel, parallel ? id - kFirstLptId : id);
    if (EqualNoCase(choice, name)) return {true, {}};
    return {false, "On this PC " + name + " is wired to its own " +
                       (parallel ? "parallel port" : "UART") + ". To watch " + std::string(choice) +
                       ", choose it in the system menu."};
}

}  // namespace lg
