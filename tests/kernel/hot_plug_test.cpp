// Devices that go and come back while Lineglow watches them, each by its stable name: a PCI
// serial card (the 8250 driver's PCI part) removed and added again through QEMU, by its slot
// under /dev/serial/by-path (the kernel gives the card that comes back the next free ttyS
// name), and the FTDI USB adapter (ftdi_sio) unplugged and plugged in again, by its identity
// under /dev/serial/by-id. Lineglow says that the device disappeared and that it is back, and
// the port keeps its device map entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "guest_ports.h"
#include "guest_program.h"
#include "guest_qmp.h"
#include "serial_by_id.h"

namespace lg::test {
namespace {

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

bool Told(GuestProgram& p, const std::string& text) {
    for (const std::string& note : p.notes()) {
        if (note == text) return true;
    }
    return false;
}

struct Plug {
    const char* name;
    const char* qemuId;
    const char* addArguments;
    int com;
    const char* mapped;  // the device map entry of the port
    bool (*there)();     // the kernel has the device
};

// The card's UART has its tty.
bool CardThere() {
    std::error_code error;
    const std::filesystem::directory_iterator ttys("/sys/bus/pci/devices/0000:00:02.0/tty", error);
    return !error && ttys != std::filesystem::directory_iterator();
}

bool AdapterThere() {
    return std::filesystem::exists("/dev/ttyUSB0");
}

class HotPlug : public ::testing::TestWithParam<Plug> {};

TEST_P(HotPlug, GoneAndBackUnderTheSameName) {
    if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
    const Plug plug = GetParam();
    ASSERT_TRUE(WaitFor(plug.there, 15s)) << plug.name << " never came";
    MakeSerialByIdLinks();
    ASSERT_TRUE(std::filesystem::exists(plug.mapped)) << plug.mapped;
    const std::string com = "COM" + std::to_string(plug.com);
    GuestProgram program;
    program.writeSystemIni(DevicesSection(kNoGuestDevice).map(com, plug.mapped).text());
    program.writeIni(MainSection() +
                     PortSection(com, "NewOrientation=4\nLampLook=1\nTimer Interval=2\n"));
    program.run(
        [&](GuestProgram& p) {
            p.waitForFirstSample();
            const std::string removed = RemoveDevice(plug.qemuId);
            ASSERT_NE(removed.find("DEVICE_DELETED"), std::string::npos) << removed;
            MakeSerialByIdLinks();  // udev's remove event
            const std::string gone =
                std::string("lineglow: ") + plug.mapped + " disappeared; waiting for it to return";
            EXPECT_TRUE(WaitFor([&] { return Told(p, gone); }, 10s)) << "never told: " << gone;

            const std::string added = AddDevice(plug.addArguments);
            ASSERT_NE(added.find("\"return\""), std::string::npos) << added;
            ASSERT_TRUE(WaitFor(plug.there, 15s)) << plug.name << " never came back";
            MakeSerialByIdLinks();  // udev's add event
            const std::string back = std::string("lineglow: ") + plug.mapped + " is back";
            EXPECT_TRUE(WaitFor([&] { return Told(p, back); }, 10s)) << "never told: " << back;
            for (const std::string& note : p.notes()) std::printf("  said: %s\n", note.c_str());
        },
        {std::to_string(plug.com)});
    EXPECT_NE(program.windir.read("SYSTEM.INI").find(com + "=" + plug.mapped + "\n"),
              std::string::npos)
        << "the device map entry stays";
}

INSTANTIATE_TEST_SUITE_P(
    Devices, HotPlug,
    ::testing::Values(
        Plug{"PciSerialCard", "pciserial",
             R"("driver": "pci-serial", "id": "pciserial", "chardev": "pci0", "addr": "0x2")", 3,
             "/dev/serial/by-path/pci-0000:00:02.0", CardThere},
        Plug{
            "FtdiUsbAdapter", "ftdi",
            R"("driver": "usb-serial", "id": "ftdi", "chardev": "usb0", "bus": "xhci.0", "serial": "LG0001")",
            4, "/dev/serial/by-id/usb-QEMU_QEMU_USB_SERIAL_LG0001-if00-port0", AdapterThere}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg::test
