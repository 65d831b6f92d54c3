// What the host machine says about the device behind a port: missing, no port device, not
// permitted, gone, or watched; files, FIFOs and directories at a device path are never opened.
#include <fcntl.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <filesystem>

#include "host_fixture.h"

namespace lg {
namespace {

constexpr std::int16_t kCom1 = 0;
constexpr std::int16_t kLpt1 = 128;
constexpr const char* kDevice = "/dev/ttyFAKE0";

class PortConditionTest : public test::HostFixture {};

TEST_F(PortConditionTest, EachKindOfDeviceGivesItsCondition) {
    struct Case {
        const char* what;
        bool present;
        bool characterDevice;
        bool tty;
        int openError;
        PortCondition condition;
        int opens;  // of the device, while asking twice
    };
    for (const Case& c : {
             Case{"serial port", true, true, true, 0, PortCondition::Ok, 1},
             Case{"missing", false, true, true, 0, PortCondition::NoDevice, 0},
             Case{"file, FIFO or directory", true, false, false, 0, PortCondition::NotATty, 0},
             Case{"/dev/null", true, true, false, 0, PortCondition::NotATty, 1},
             Case{"not permitted", true, true, true, -EACCES, PortCondition::NoPermission, 1},
             Case{"no hardware behind the node", true, true, true, -EIO, PortCondition::NoDevice,
                  1},
         }) {
        io.devices.clear();
        io.opens.clear();
        notes.clear();
        test::FakeDevice& device = attach("COM1", kDevice);
        device.present = c.present;
        device.characterDevice = c.characterDevice;
        device.tty = c.tty;
        device.openError = c.openError;
        HostCommDriver driver(profile, test::kSystemIni, [&] {
            host::HostPortOptions options;
            options.io = &io;
            options.lockDirectory = locks.path();
            options.nowMs = [this] { return now; };
            options.notes = [this](const std::string& text) { notes.push_back(text); };
            return options;
        }());
        EXPECT_EQ(driver.GetPortCondition(kCom1), c.condition) << c.what;
        EXPECT_EQ(driver.GetPortCondition(kCom1), c.condition) << c.what;
        EXPECT_EQ(io.opensOf(kDevice), c.opens) << c.what;
        if (c.condition != PortCondition::Ok) {
            EXPECT_EQ(io.openDescriptors(), 0) << c.what;  // nothing held on a refused device
            EXPECT_EQ(notes.size(), 1u) << c.what;         // said once
        } else {
            EXPECT_TRUE(notes.empty()) << c.what;
        }
    }
}

TEST_F(PortConditionTest, MessagesNameThePortTheDeviceAndWhatToDo) {
    attach("COM1", "/dev/ttyUSB9").present = false;
    attach("LPT1", "/dev/null");  // a character device, but ppdev does not answer there
    driver().GetPortCondition(kCom1);
    driver().GetPortCondition(kLpt1);
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "lineglow: COM1: /dev/ttyUSB9 does not exist; connect the device or map "
                         "COM1 to a serial port device in /windows/SYSTEM.INI [Devices]",
                         "lineglow: LPT1: /dev/null is not a parallel port device; map LPT1 to "
                         "a parallel port device in /windows/SYSTEM.INI [Devices]",
                     }));
}

TEST_F(PortConditionTest, EmptyMappingIsNoDeviceAndOpensNothing) {
    profile.set(test::kSystemIni, "Devices", "COM1", "");
    io.add("/dev/ttyS0");  // the console, which must never be opened by accident
    EXPECT_EQ(driver().OpenComm("COM1", 1, 1), IE_HARDWARE);
    EXPECT_EQ(driver().SetCommEventMask(kCom1, 0), nullptr);
    DCB dcb;
    EXPECT_LT(driver().GetCommState(kCom1, dcb), 0);
    for (int i = 0; i < 40; ++i) {
        now += 55;
        hardware().inp(0x3FE);
        hardware().inp(0x3FC);
        driver().poll();
    }
    EXPECT_EQ(driver().GetPortCondition(kCom1), PortCondition::NoDevice);
    EXPECT_TRUE(io.opens.empty());
    EXPECT_TRUE(std::filesystem::is_empty(locks.path()));  // no lock file either
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "lineglow: COM1 has no device; map COM1 to a serial port device in "
                         "/windows/SYSTEM.INI [Devices]"}));
}

TEST_F(PortConditionTest, DeviceThatGoesAndComesBack) {
    test::FakeDevice& device = attach("COM1", kDevice);
    EXPECT_EQ(driver().GetPortCondition(kCom1), PortCondition::Ok);
    io.unplug(kDevice);
    hardware().inp(0x3FE);
    EXPECT_EQ(driver().GetPortCondition(kCom1), PortCondition::Gone);
    io.plugIn(kDevice);
    device.lines = host::kLineDcd;
    now += 1000;
    driver().poll();
    EXPECT_EQ(driver().GetPortCondition(kCom1), PortCondition::Ok);
}

TEST_F(PortConditionTest, PathThatComesToNameAnotherDeviceIsOpenedAgain) {
    test::FakeDevice& device = attach("COM1", kDevice);
    device.deviceNumber = 0x400;
    device.lines = host::kLineCts;
    EXPECT_EQ(hardware().inp(0x3FE) & 0xF0, 0x10);
    // The node is made anew for another device (a symbolic link pointed elsewhere looks the
    // same from here): the descriptor already open still reads the old one.
    device.deviceNumber = 0x401;
    device.lines = host::kLineDcd;
    now += 500;
    driver().poll();
    EXPECT_EQ(io.opensOf(kDevice), 1);  // looked at no more than once a second
    now += 600;
    driver().poll();
    EXPECT_EQ(io.opensOf(kDevice), 2);
    EXPECT_EQ(io.openDescriptors(), 1);
    EXPECT_EQ(hardware().inp(0x3FE) & 0xF0, 0x80);
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "lineglow: /dev/ttyFAKE0 now names another device; watching that one"}));

    // Replaced by something that is no device at all: let go, and said.
    device.characterDevice = false;
    now += 1000;
    driver().poll();
    EXPECT_EQ(io.openDescriptors(), 0);
    EXPECT_EQ(driver().GetPortCondition(kCom1), PortCondition::NotATty);
}

// What is no port for Lineglow (a FIFO, a file, /dev/null, the system console) is asked at most
// once, read-only, whatever the program does with the port meanwhile: its test at start and at
// each switch (OpenComm), samples, register reads and the looks of the periodic poll. It is
// never opened for writing and no lock is taken for it: a stale lock left at its name would be
// replaced by any attempt. When the path comes to name a port, that is watched.
TEST_F(PortConditionTest, WhatIsNoPortIsNeitherLockedNorOpenedAgain) {
    struct Case {
        const char* what;
        bool characterDevice;
        bool tty;
        bool console;
        PortCondition condition;
        int readOnlyOpens;
    };
    const Case cases[] = {
        {"FIFO or file", false, false, false, PortCondition::NotATty, 0},
        {"/dev/null", true, false, false, PortCondition::NotATty, 1},
        {"the system console", true, true, true, PortCondition::SystemConsole, 0},
    };
    const std::uint64_t kConsoleNumber = makedev(4, 64);
    const std::string lockName = host::UucpLock::FileName(kDevice);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        io.devices.clear();
        io.opens.clear();
        notes.clear();
        io.files["/proc/consoles"] = "ttyS0                -W- (EC p a)    4:64\n";
        test::FakeDevice& device = attach("COM1", kDevice);
        device.characterDevice = c.characterDevice;
        device.tty = c.tty;
        if (c.console) device.deviceNumber = kConsoleNumber;
        const std::string staleLock = "     99999\n";  // no such process
        locks.write(lockName, staleLock);
        HostCommDriver driver(profile, test::kSystemIni, [&] {
            host::HostPortOptions options;
            options.io = &io;
            options.lockDirectory = locks.path();
            options.nowMs = [this] { return now; };
            options.notes = [this](const std::string& text) { notes.push_back(text); };
            return options;
        }());
        HostHardware registers(driver);
        for (int i = 0; i < 100; ++i) {  // 5.5 s
            if (i % 30 == 0) {
                EXPECT_EQ(driver.OpenComm("COM1", 1, 1), IE_HARDWARE);
            }
            now += 55;
            driver.SetCommEventMask(kCom1, 0);
            registers.inp(0x3FE);
            driver.poll();
            EXPECT_EQ(driver.GetPortCondition(kCom1), c.condition);
        }
        for (const test::FakeTtyIo::OpenCall& open : io.opens)
            EXPECT_EQ(open.flags & O_ACCMODE, O_RDONLY) << open.path;
        EXPECT_EQ(io.opensOf(kDevice), c.readOnlyOpens);
        EXPECT_EQ(locks.read(lockName), staleLock) << "the lock folder was not touched";
        EXPECT_EQ(notes.size(), 1u) << "said once";

        // A node made anew at the path, a serial port this time.
        device.characterDevice = true;
        device.tty = true;
        device.deviceNumber = 0;
        device.inode = 77;
        now += 1000;
        driver.poll();
        EXPECT_EQ(driver.GetPortCondition(kCom1), PortCondition::Ok);
        EXPECT_EQ(io.opensOf(kDevice), c.readOnlyOpens + 1);
        std::filesystem::remove(locks.file(lockName));
    }
}

}  // namespace
}  // namespace lg
