// Listing the machine's serial devices from sysfs, /dev/serial/by-id, the lock directory and
// /proc: a fake tree with an on-board UART, a port where no UART answered, a USB adapter, a USB
// modem and a virtual console; and the real sysfs of this machine, read without opening
// anything.
#include "platform/host/devices/serial_devices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "fake_sysfs.h"
#include "platform/host/devices/kernel_uart_types.h"
#include "platform/host/devices/serial_device_report.h"

namespace lg::host {
namespace {

class SerialDevicesTest : public ::testing::Test {
  protected:
    SerialDevicesTest() : locks(lockDir.path()) {
        sysfs.serialCorePort("ttyS40", {"4", "0x3F8", "4"}, "pnp0/00:04", "pnp", "serial", false);
        sysfs.serialCorePort("ttyS41", {"0", "0x0", "0"}, "platform/serial8250", "platform",
                             "serial8250", true);
        sysfs.serialCorePort("ttyS400", {"14", "0x0", "33", "0xFE215040"},
                             "platform/fe215040.serial", "platform", "dw-apb-uart", true);
        sysfs.usbTty("ttyUSB40", "pci0000:00/0000:00:14.0/usb1/1-2", "0403", "6001", "A12345",
                     "usb-serial", "ftdi_sio", true);
        sysfs.usbTty("ttyACM40", "pci0000:00/0000:00:14.0/usb1/1-3", "2341", "0043", "", "usb",
                     "cdc_acm", false);
        sysfs.virtualTty("tty40");
        sysfs.byId("usb-FTDI_FT232R_USB_UART_A12345-if00-port0", "ttyUSB40");
    }

    const SerialDevice& device(const SerialDeviceList& list, const std::string& name) {
        for (const SerialDevice& d : list.devices) {
            if (d.name == name) return d;
        }
        ADD_FAILURE() << name << " not listed";
        static SerialDevice none;
        return none;
    }

    SerialDeviceList list() { return ListSerialDevices(RealTtyIo::instance(), sysfs.roots, locks); }

    test::FakeSysfs sysfs;
    test::TempDir lockDir;
    UucpLock locks;
};

TEST_F(SerialDevicesTest, EveryTtyWithADeviceInNameOrder) {
    std::vector<std::string> names;
    for (const SerialDevice& d : list().devices) names.push_back(d.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"ttyACM40", "ttyS40", "ttyS41", "ttyS400", "ttyUSB40"}))
        << "the virtual console is left out; ttyS400 after ttyS41";
}

TEST_F(SerialDevicesTest, UartsWithTheirDriverAddressAndIrq) {
    const SerialDeviceList all = list();
    const SerialDevice& pnp = device(all, "ttyS40");
    EXPECT_EQ(pnp.devicePath, "/dev/ttyS40");
    EXPECT_EQ(pnp.driver, "serial");
    EXPECT_TRUE(pnp.uartFound());
    EXPECT_EQ(KernelUartTypeName(pnp.uartType), "16550A");
    EXPECT_EQ(pnp.ioPort, 0x3F8u);
    EXPECT_EQ(pnp.irq, 4);
    EXPECT_FALSE(pnp.usb);

    const SerialDevice& empty = device(all, "ttyS41");
    EXPECT_EQ(empty.driver, "serial8250") << "past the serial core's own port and controller";
    EXPECT_TRUE(empty.serialCore);
    EXPECT_FALSE(empty.uartFound());

    const SerialDevice& mmio = device(all, "ttyS400");
    EXPECT_EQ(mmio.driver, "dw-apb-uart");
    EXPECT_EQ(mmio.ioPort, 0u);
    EXPECT_EQ(mmio.iomemBase, 0xFE215040u);
    EXPECT_EQ(KernelUartTypeName(mmio.uartType), "NS16550A");
}

TEST_F(SerialDevicesTest, UsbDevicesWithTheirIdentityAndStableName) {
    const SerialDeviceList all = list();
    const SerialDevice& ftdi = device(all, "ttyUSB40");
    EXPECT_EQ(ftdi.driver, "ftdi_sio");
    EXPECT_TRUE(ftdi.usb);
    EXPECT_FALSE(ftdi.serialCore);
    EXPECT_EQ(ftdi.usbIdentity.vendorId, "0403");
    EXPECT_EQ(ftdi.usbIdentity.productId, "6001");
    EXPECT_EQ(ftdi.usbIdentity.serial, "A12345");
    EXPECT_EQ(ftdi.byIdPath, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12345-if00-port0");

    const SerialDevice& acm = device(all, "ttyACM40");
    EXPECT_EQ(acm.driver, "cdc_acm");
    EXPECT_TRUE(acm.usb);
    EXPECT_EQ(acm.usbIdentity.vendorId + ":" + acm.usbIdentity.productId, "2341:0043");
    EXPECT_EQ(acm.usbIdentity.serial, "");
    EXPECT_EQ(acm.byIdPath, "");
}

TEST_F(SerialDevicesTest, LocksAndProgramsThatHoldADevice) {
    std::ofstream(locks.pathFor(sysfs.roots.dev + "/ttyUSB40"))
        << "         1\n";  // a live process
    std::ofstream(locks.pathFor(sysfs.roots.dev + "/ttyS40")) << "    999999999\n";  // long gone
    sysfs.process(4242, "picocom", 3, "/dev/ttyUSB40");
    sysfs.process(4242 + 1, "minicom", 5, "/dev/ttyACM40");
    sysfs.process(::getpid(), "lineglow", 7, "/dev/ttyACM40");
    sysfs.process(4300, "bash", 0, "/dev/pts/3");

    const SerialDeviceList all = list();
    EXPECT_TRUE(all.usersComplete);
    const SerialDevice& ftdi = device(all, "ttyUSB40");
    EXPECT_EQ(ftdi.lock.holder, UucpLock::Holder::Other);
    EXPECT_EQ(ftdi.lock.pid, 1);
    ASSERT_EQ(ftdi.users.size(), 1u);
    EXPECT_EQ(ftdi.users[0].pid, 4242);
    EXPECT_EQ(ftdi.users[0].command, "picocom");
    EXPECT_FALSE(ftdi.users[0].self);

    EXPECT_EQ(device(all, "ttyS40").lock.holder, UucpLock::Holder::Stale);
    EXPECT_EQ(device(all, "ttyS41").lock.holder, UucpLock::Holder::None);
    EXPECT_TRUE(device(all, "ttyS41").users.empty());

    const SerialDevice& acm = device(all, "ttyACM40");
    ASSERT_EQ(acm.users.size(), 2u);
    int selfCount = 0;
    for (const DeviceUser& user : acm.users) selfCount += user.self ? 1 : 0;
    EXPECT_EQ(selfCount, 1);
}

TEST_F(SerialDevicesTest, TheSystemConsoleIsSaid) {
    std::ofstream(sysfs.roots.proc + "/consoles") << "ttyS40               -W- (EC p a)    4:64\n";
    const SerialDeviceList all = list();
    EXPECT_TRUE(device(all, "ttyS40").console);
    EXPECT_FALSE(device(all, "ttyUSB40").console);
    EXPECT_EQ(SerialDeviceUse(device(all, "ttyS40")), "system console");
    std::ofstream(locks.pathFor(sysfs.roots.dev + "/ttyS40")) << "         1\n";
    EXPECT_EQ(SerialDeviceUse(device(list(), "ttyS40")),
              "system console; locked by a program (pid 1)");
}

TEST_F(SerialDevicesTest, AProcessThatCannotBeLookedIntoIsSaid) {
    sysfs.unreadableProcess(5000);
    EXPECT_FALSE(list().usersComplete);
}

// This machine's own serial devices, read through sysfs only: whatever it has, each UART that
// the list names agrees with its sysfs attributes. The list opens no device, and the device
// folder is an empty one of the test's, so that not even a node of this machine is looked at.
TEST(SerialDevicesOfThisMachine, AgreeWithSysfsWithoutOpeningAnything) {
    test::TempDir locks;
    test::TempDir devices;
    UucpLock lock(locks.path());
    KernelRoots roots;
    roots.dev = devices.path();
    const SerialDeviceList all = ListSerialDevices(RealTtyIo::instance(), roots, lock);
    for (const SerialDevice& d : all.devices) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.devicePath, "/dev/" + d.name);
        if (!d.serialCore) continue;
        std::ifstream type("/sys/class/tty/" + d.name + "/type");
        int value = -1;
        type >> value;
        EXPECT_EQ(d.uartType, value);
    }
}

}  // namespace
}  // namespace lg::host

namespace lg::host {
namespace {

SerialDevice uart(const std::string& name, int type, std::uint32_t port, int irq) {
    SerialDevice d;
    d.name = name;
    d.devicePath = "/dev/" + name;
    d.driver = "serial8250";
    d.serialCore = true;
    d.uartType = type;
    d.ioPort = port;
    d.irq = irq;
    return d;
}

TEST(SerialDeviceReport, EachDeviceWithWhatTheKernelFoundAndWhoHasIt) {
    SerialDeviceList list;
    list.devices.push_back(uart("ttyS0", 4, 0x3F8, 4));
    list.devices.push_back(uart("ttyS1", 0, 0x2F8, 3));
    for (int n = 4; n <= 31; ++n) list.devices.push_back(uart("ttyS" + std::to_string(n), 0, 0, 0));
    SerialDevice usb;
    usb.name = "ttyUSB0";
    usb.devicePath = "/dev/ttyUSB0";
    usb.driver = "ftdi_sio";
    usb.usb = true;
    usb.usbIdentity = {"0403", "6001", "A12345", "FTDI", "FT232R USB UART"};
    usb.byIdPath = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12345-if00-port0";
    usb.lock = {UucpLock::Holder::Other, 1234, UucpLock::Reading::Pid, {}};
    usb.users = {{1234, "picocom", false}, {77, "lineglow", true}};
    list.devices.push_back(usb);
    SerialDevice stale = uart("ttyS2", 2, 0x3E8, 4);
    stale.lock = {UucpLock::Holder::Stale, 999, UucpLock::Reading::Pid, {}};
    list.devices.push_back(stale);
    list.usersComplete = false;

    EXPECT_EQ(SerialDeviceReport(list, {{"ttyS0", "COM1"}, {"ttyUSB0", "COM2, COM3"}}),
              "Serial devices of this machine\n"
              "ttyS0  /dev/ttyS0  COM1\n"
              "    UART 16550A at I/O port 0x3F8, IRQ 4; driver serial8250\n"
              "    free\n"
              "ttyS1  /dev/ttyS1\n"
              "    no UART found at I/O port 0x2F8, IRQ 3; driver serial8250\n"
              "    free\n"
              "ttyUSB0  /dev/ttyUSB0  COM2, COM3\n"
              "    USB 0403:6001 serial A12345 (FTDI FT232R USB UART), no UART registers; "
              "driver ftdi_sio\n"
              "    /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A12345-if00-port0\n"
              "    locked by picocom (pid 1234); open in picocom (pid 1234); open in this program\n"
              "ttyS2  /dev/ttyS2\n"
              "    UART 16450 at I/O port 0x3E8, IRQ 4; driver serial8250\n"
              "    stale lock of pid 999, which has ended\n"
              "No UART found at ttyS4-ttyS31\n"
              "Some programs' open files could not be looked at: a device one of them holds "
              "open may show as free.\n");
}

TEST(SerialDeviceReport, AMachineWithoutSerialDevices) {
    EXPECT_EQ(SerialDeviceReport({}, {}), "Serial devices of this machine\nnone\n");
}

}  // namespace
}  // namespace lg::host
