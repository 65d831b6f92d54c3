// The devices the host machine offers for a port, and moving a port to one of them: fake kernel
// trees (sysfs, procfs, a device folder whose nodes lead to ptys), SYSTEM.INI on disk, the real
// kernel for every open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "fake_sysfs.h"
#include "host_fixture.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "platform/posix/profile_ini.h"
#include "platform/uart_registers.h"
#include "support/ini_text.h"
#include "support/pty_pair.h"

namespace lg {
namespace {

using host::PortId;
using host::PortKind;

constexpr std::int16_t kCom1 = 0;
constexpr std::int16_t kCom3 = 2;
constexpr std::int16_t kLpt1 = 128;
constexpr PortId kCom1Port{PortKind::Serial, 1};
const std::string kAdapterId = "usb-Maker_Adapter_A12345-if00-port0";

// Descriptors of this process open on the device at path.
int DescriptorsOn(const std::string& path) {
    int count = 0;
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(fd.path(), linkError) == path) ++count;
    }
    return count;
}

const PortDevice* Named(const PortDeviceList& list, const std::string& name) {
    for (const PortDevice& device : list.devices) {
        if (device.name == name) return &device;
    }
    return nullptr;
}

std::vector<std::string> Names(const PortDeviceList& list) {
    std::vector<std::string> names;
    for (const PortDevice& device : list.devices) names.push_back(device.name);
    return names;
}

// A machine with an on-board UART, a spare serial-core port, a USB adapter (held by picocom)
// with its stable name, a USB modem and a virtual console. The adapter's and the modem's nodes
// lead to ptys.
class PortDevicesTest : public ::testing::Test {
  protected:
    PortDevicesTest() {
        sysfs.serialCorePort("ttyS40", {"4", "0x3F8", "4"}, "pnp0/00:04", "pnp", "serial", false);
        sysfs.serialCorePort("ttyS41", {"0", "0x0", "0"}, "platform/serial8250", "platform",
                             "serial8250", true);
        sysfs.usbTty("ttyUSB40", "pci0000:00/0000:00:14.0/usb1/1-2", "0403", "6001", "A12345",
                     "usb-serial", "ftdi_sio", true);
        sysfs.usbTty("ttyACM40", "pci0000:00/0000:00:14.0/usb1/1-3", "2341", "0043", "", "usb",
                     "cdc_acm", false);
        sysfs.virtualTty("tty40");
        sysfs.byId(kAdapterId, "ttyUSB40");
        sysfs.deviceNode("ttyUSB40", adapter.slaveName());
        sysfs.deviceNode("ttyACM40", modem.slaveName());
        sysfs.process(4242, "picocom", 3, "/dev/ttyUSB40");
    }

    // devices: ports that watch another device for this run, as a command-line device does.
    HostCommDriver& driver(std::vector<std::pair<PortId, std::string>> devices = {}) {
        if (!driver_) {
            profile_ = std::make_unique<IniProfile>(windir.path());
            host::HostPortOptions options;
            options.lockDirectory = locks.path();
            options.notes = [this](const std::string& text) { notes.push_back(text); };
            options.devices = std::move(devices);
            options.roots = sysfs.roots;
            driver_ = std::make_unique<HostCommDriver>(*profile_, systemIni(), std::move(options));
        }
        return *driver_;
    }
    std::string dev(const std::string& name) const { return sysfs.roots.dev + "/" + name; }
    std::string systemIni() const { return windir.file("SYSTEM.INI"); }
    std::string mapped(PortId port) { return driver().ports().map().devicePath(port); }

    test::FakeSysfs sysfs;
    test::PtyPair adapter;
    test::PtyPair modem;
    test::TempDir windir;
    test::TempDir locks;
    std::vector<std::string> notes;

  private:
    std::unique_ptr<IniProfile> profile_;
    std::unique_ptr<HostCommDriver> driver_;
};

TEST_F(PortDevicesTest, SerialDevicesAsTheirUserKnowsThem) {
    ASSERT_TRUE(adapter.ok() && modem.ok());
    windir.write("SYSTEM.INI", test::DevicesSection()
                                   .map("COM1", dev("serial/by-id/" + kAdapterId))
                                   .map("COM3", "ttyS40")
                                   .text());
    const PortDeviceList list = driver().ListPortDevices(kCom1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ttyACM40", "ttyS40", "ttyUSB40"}))
        << "the spare ttyS41 and the virtual console are no devices to choose";
    EXPECT_EQ(list.current, dev("serial/by-id/" + kAdapterId));

    const PortDevice* usb = Named(list, "ttyUSB40");
    ASSERT_TRUE(usb);
    EXPECT_EQ(usb->label, "Maker Adapter, serial A12345");
    EXPECT_EQ(usb->path, dev("ttyUSB40"));
    EXPECT_EQ(usb->stableName, dev("serial/by-id/" + kAdapterId));
    EXPECT_EQ(usb->hardware, "USB 0403:6001 serial A12345 (Maker Adapter), no UART registers");
    EXPECT_EQ(usb->driver, "ftdi_sio");
    EXPECT_EQ(usb->use, "open in picocom (pid 4242)");
    EXPECT_EQ(usb->ports, "COM1") << "mapped by its stable name, the same device";
    EXPECT_TRUE(usb->current);
    EXPECT_EQ(usb->choice, usb->stableName) << "kept by the name that survives replugging";

    const PortDevice* uart = Named(list, "ttyS40");
    ASSERT_TRUE(uart);
    EXPECT_EQ(uart->label, "UART 16550A at I/O port 0x3F8, IRQ 4");
    EXPECT_EQ(uart->driver, "serial");
    EXPECT_EQ(uart->stableName, "");
    EXPECT_EQ(uart->ports, "COM3");
    EXPECT_FALSE(uart->current);
    EXPECT_EQ(uart->choice, dev("ttyS40"));
    EXPECT_EQ(uart->use, "free");

    const PortDevice* acm = Named(list, "ttyACM40");
    ASSERT_TRUE(acm);
    EXPECT_EQ(acm->label, "Maker Adapter") << "no serial number to show";
    EXPECT_EQ(acm->driver, "cdc_acm");

    EXPECT_TRUE(driver().ListPortDevices(kCom3).devices[1].current) << "ttyS40 for COM3";
    EXPECT_EQ(DescriptorsOn(adapter.slaveName()), 1) << "only the test's own; nothing opened";
    EXPECT_EQ(DescriptorsOn(modem.slaveName()), 1);
}

TEST_F(PortDevicesTest, ParallelPortsWithTheirAddressAndWhoClaimsThem) {
    sysfs.parallelPort("parport0", "888\t1912", "7", "lp0", "platform/parport_pc.888",
                       "parport_pc");
    sysfs.parallelPort("parport10", "632\t1656", "-1", "none", "platform/parport_pc.632",
                       "parport_pc");
    std::filesystem::create_directories(sysfs.roots.proc + "/sys/dev/parport/default");
    const PortDeviceList list = driver().ListPortDevices(kLpt1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"parport0", "parport10"}));
    const PortDevice& first = list.devices[0];
    EXPECT_EQ(first.label, "parallel port at I/O port 0x378, IRQ 7");
    EXPECT_EQ(first.path, dev("parport0"));
    EXPECT_EQ(first.driver, "parport_pc");
    EXPECT_EQ(first.use, "claimed by lp0");
    EXPECT_TRUE(first.current) << "LPT1 stands for parport0 by default";
    EXPECT_EQ(first.ports, "LPT1");
    const PortDevice& second = list.devices[1];
    EXPECT_EQ(second.label, "parallel port at I/O port 0x278");
    EXPECT_EQ(second.use, "free");
    EXPECT_EQ(second.ports, "");
    EXPECT_EQ(second.choice, dev("parport10"));
}

TEST_F(PortDevicesTest, MovingWritesThePortsLineAndNothingElse) {
    const std::string before =
        "; Lineglow's devices\r\n[boot]\r\ncomm.drv=comm.drv\r\n\r\n[Devices]\r\n"
        "; the modem\r\nCOM2 = /dev/ttyS1   \r\nLPT1=parport0\r\n\r\n[386Enh]\r\nCOM3Base=3E8";
    windir.write("SYSTEM.INI", before);
    const std::string adapterName = dev("serial/by-id/" + kAdapterId);
    PortDeviceChange change = driver().SetPortDevice(kCom1, adapterName);
    EXPECT_TRUE(change.moved);
    EXPECT_EQ(change.error, "");
    const std::string added = "LPT1=parport0\r\nCOM1=" + adapterName + "\r\n";
    std::string expected = before;
    expected.replace(expected.find("LPT1=parport0\r\n"), 15, added);
    EXPECT_EQ(windir.read("SYSTEM.INI"), expected);

    change = driver().SetPortDevice(kCom1, dev("ttyS40"));
    EXPECT_TRUE(change.moved);
    expected.replace(expected.find("COM1=" + adapterName), 5 + adapterName.size(),
                     "COM1=" + dev("ttyS40"));
    EXPECT_EQ(windir.read("SYSTEM.INI"), expected) << "the line is changed in place";
    EXPECT_EQ(mapped(kCom1Port), dev("ttyS40"));
    EXPECT_EQ(mapped({PortKind::Serial, 2}), "/dev/ttyS1") << "the other ports keep theirs";
}

TEST_F(PortDevicesTest, WithoutSystemIniTheFileHoldsTheOneLine) {
    EXPECT_TRUE(driver().SetPortDevice(kCom1, dev("ttyUSB40")).moved);
    EXPECT_EQ(windir.read("SYSTEM.INI"), "[Devices]\nCOM1=" + dev("ttyUSB40") + "\n");
}

TEST_F(PortDevicesTest, TheWatchMovesAtOnceAndTheRunsOwnDeviceGivesWay) {
    ASSERT_TRUE(adapter.ok() && modem.ok());
    HostCommDriver& d = driver({{kCom1Port, adapter.slaveName()}});
    EXPECT_NE(d.GetPortCondition(kCom1), PortCondition::NoDevice);
    EXPECT_EQ(DescriptorsOn(adapter.slaveName()), 2) << "the test's own and the watch";

    const PortDeviceChange change = d.SetPortDevice(kCom1, dev("ttyACM40"));
    EXPECT_TRUE(change.moved);
    EXPECT_EQ(mapped(kCom1Port), dev("ttyACM40"));
    EXPECT_EQ(DescriptorsOn(adapter.slaveName()), 1) << "the old device is no longer watched";
    EXPECT_NE(d.GetPortCondition(kCom1), PortCondition::NoDevice);
    EXPECT_EQ(DescriptorsOn(modem.slaveName()), 2) << "the new one is";
    EXPECT_EQ(windir.read("SYSTEM.INI"), "[Devices]\nCOM1=" + dev("ttyACM40") + "\n")
        << "kept for the next start, in place of the device of this run";
    d.poll();
    EXPECT_EQ(DescriptorsOn(adapter.slaveName()), 1) << "and not opened again by the poll";
}

TEST_F(PortDevicesTest, RefusedChoicesChangeNothing) {
    struct Case {
        const char* what;
        std::int16_t id;
        std::string choice;
        std::string error;
    };
    const Case cases[] = {
        {"nothing chosen", kCom1, "", "Choose a device for COM1 first."},
        {"a parallel port for a COM port", kCom1, dev("parport0"),
         "is a parallel port and cannot stand for COM1."},
        {"a serial device for an LPT port", kLpt1, dev("ttyUSB40"),
         "is a serial device and cannot stand for LPT1."},
        {"a name that would break the file", kCom1, dev("ttyUSB40") + "\nCOM2=" + dev("ttyS40"),
         "that name cannot be kept in " + systemIni() + "."},
    };
    for (const Case& c : cases) {
        const PortDeviceChange change = driver().SetPortDevice(c.id, c.choice);
        EXPECT_FALSE(change.moved) << c.what;
        EXPECT_NE(change.error.find(c.error), std::string::npos) << c.what << ": " << change.error;
    }
    EXPECT_FALSE(windir.exists("SYSTEM.INI"));
    EXPECT_EQ(mapped(kCom1Port), dev("ttyS0"));
    EXPECT_EQ(mapped({PortKind::Parallel, 1}), dev("parport0"));
}

TEST_F(PortDevicesTest, APortLineglowHasOpenKeepsItsDevice) {
    ASSERT_TRUE(adapter.ok());
    windir.write("SYSTEM.INI", test::DevicesSection().map("COM1", adapter.slaveName()).text());
    const std::int16_t id = driver().OpenComm("COM1", 1, 1);
    ASSERT_EQ(id, kCom1);
    const PortDeviceChange change = driver().SetPortDevice(kCom1, dev("ttyACM40"));
    EXPECT_FALSE(change.moved);
    EXPECT_EQ(change.error,
              "COM1 is open in Lineglow itself just now; choose its device again when that "
              "is done.");
    EXPECT_EQ(mapped(kCom1Port), adapter.slaveName());
    driver().CloseComm(id);
}

TEST_F(PortDevicesTest, ASystemIniThatCannotBeWrittenIsSaidAndTheRunStillMoves) {
    std::filesystem::create_directory(systemIni());  // what stands there cannot be replaced
    const PortDeviceChange change = driver().SetPortDevice(kCom1, dev("ttyUSB40"));
    EXPECT_TRUE(change.moved);
    EXPECT_EQ(change.error.rfind("COM1 watches " + dev("ttyUSB40") +
                                     " now, but only until Lineglow ends: cannot write " +
                                     systemIni() + ": ",
                                 0),
              0u)
        << change.error;
    EXPECT_EQ(mapped(kCom1Port), dev("ttyUSB40"));
    EXPECT_TRUE(std::filesystem::is_directory(systemIni()));
}

// The first start on a machine without /dev/ttyS0: no SYSTEM.INI, the default map.
TEST_F(PortDevicesTest, FirstStartWithoutCom1sDevice) {
    HostCommDriver& d = driver();
    EXPECT_EQ(mapped(kCom1Port), dev("ttyS0"));
    EXPECT_EQ(mapped({PortKind::Parallel, 3}), dev("parport2"));
    EXPECT_EQ(d.GetPortCondition(kCom1), PortCondition::NoDevice);
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "lineglow: COM1: " + dev("ttyS0") +
                             " does not exist; connect the device or map COM1 to a serial port "
                             "device in " +
                             systemIni() + " [Devices]",
                     }));
    const PortDeviceList list = d.ListPortDevices(kCom1);
    EXPECT_EQ(list.current, dev("ttyS0"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ttyACM40", "ttyS40", "ttyUSB40"}));
    for (const PortDevice& device : list.devices) EXPECT_FALSE(device.current) << device.name;
    EXPECT_FALSE(windir.exists("SYSTEM.INI")) << "reading writes nothing";
}

// The register view answers for the new device at the port's address at once, not a second
// later: COM1 moves from an on-board UART at 0x2F8 (which the monitor reads at COM1's 0x3F8 too)
// to an adapter, which answers at 0x3F8.
class RegisterViewAfterMoveTest : public test::HostFixture {};

TEST_F(RegisterViewAfterMoveTest, AnswersForTheNewDeviceAtOnce) {
    attach("COM1", "/dev/ttyS40").lines = 0;
    sysfs("ttyS40", "4", "0x2F8", "3");
    io.add("/dev/ttyFAKE1").lines = host::kLineDcd | host::kLineCts;
    constexpr std::uint16_t kMsr = 0x3F8 + uart::kMsr;
    EXPECT_EQ(hardware().inp(kMsr) & 0xF0, 0x00) << "the old device's lines, all off";
    ASSERT_TRUE(driver().SetPortDevice(kCom1, "/dev/ttyFAKE1").moved);
    EXPECT_EQ(hardware().inp(kMsr) & 0xF0, 0x90) << "DCD and CTS of the new device";
}

}  // namespace
}  // namespace lg
