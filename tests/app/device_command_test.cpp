// The "D&evice..." command of the system menu on the Linux host machine, the whole program over
// a fake kernel tree with a pty behind the USB adapter's node: a first start on a machine
// without /dev/ttyS0, the caption and the line on standard error that say so, the devices that
// are there, and the port moved to the one chosen.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <fstream>

#include "host_rig.h"
#include "support/ini_text.h"
#include "support/node_watcher.h"
#include "support/pty_pair.h"

namespace lg {
namespace {

const std::string kAdapterId = "usb-Maker_Adapter_A12345-if00-port0";
const std::string kAdapterEntry = "ttyUSB40  Maker Adapter, serial A12345";

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A machine whose only serial devices are an on-board UART without a node and a USB adapter.
class DeviceCommandTest : public ::testing::Test {
  protected:
    DeviceCommandTest() {
        rig.sysfs.serialCorePort("ttyS40", {"4", "0x3F8", "4"}, "pnp0/00:04", "pnp", "serial",
                                 false);
        rig.sysfs.usbTty("ttyUSB40", "pci0000:00/0000:00:14.0/usb1/1-2", "0403", "6001", "A12345",
                         "usb-serial", "ftdi_sio", true);
        rig.sysfs.byId(kAdapterId, "ttyUSB40");
        rig.sysfs.deviceNode("ttyUSB40", adapter.slaveName());
        rig.windir.write("LINEGLOW.INI", test::MainSection());
    }
    std::string scenario() const {
        return "at 500 menu 302\n"
               "at 500 dump " +
               rig.windir.file("device.txt") +
               "\n"
               "at 500 select 103 \"" +
               kAdapterEntry +
               "\"\n"
               "at 500 ok\n"
               "at 1500 end\n";
    }

    test::PtyPair adapter;
    test::HostRig rig;
};

TEST_F(DeviceCommandTest, FirstStartOnCom1WithoutItsDevice) {
    ASSERT_TRUE(adapter.ok());
    EXPECT_EQ(rig.run(scenario(), {"1"}), 0);
    const auto captions = rig.linesStartingWith("Caption: ");
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(captions.front(), "Caption: COM 1  no device") << "said in one line";
    EXPECT_EQ(captions.back(), "Caption: COM 1  lines unknown")
        << "the adapter is watched now (a pty cannot tell its lines)";
    EXPECT_TRUE(Has(rig.menu, "D&evice...")) << "after the port items";
    EXPECT_EQ(rig.menu.back(), "D&evice...");

    const std::string dump = rig.windir.read("device.txt");
    EXPECT_NE(dump.find("102 static - 1 \"Now: " + rig.dev("ttyS0") + " (no device)\"\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("  \"ttyS40  UART 16550A at I/O port 0x3F8, IRQ 4\"\n  \"" + kAdapterEntry +
                        "\"\n"),
              std::string::npos)
        << dump;
    EXPECT_EQ(rig.windir.read("SYSTEM.INI"),
              "[Devices]\nCOM1=" + rig.dev("serial/by-id/" + kAdapterId) + "\n");
    EXPECT_NE(rig.windir.read("LINEGLOW.INI").find("Default Port=1"), std::string::npos);
}

TEST_F(DeviceCommandTest, WithoutAWatchedPortTheChoiceIsCom1sAndCom1IsWatched) {
    ASSERT_TRUE(adapter.ok());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(rig.run(scenario()), 0);
    const std::string told = ::testing::internal::GetCapturedStderr();
    const auto captions = rig.linesStartingWith("Caption: ");
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(captions.front(), "Caption: no COM1")
        << "no port is chosen at a first start, and COM1 has no device";
    EXPECT_EQ(told, "lineglow: no port is watched yet, and COM1's device " + rig.dev("ttyS0") +
                        " does not exist; choose a device with \"Device...\" in the system "
                        "menu\n");
    EXPECT_EQ(captions.back().rfind("Caption: COM 1 ", 0), 0u) << captions.back();
    EXPECT_NE(rig.windir.read("device.txt")
                  .find("101 static - 1 \"No port is watched yet. Choose the device that "
                        "Lineglow watches as COM1:\"\n"),
              std::string::npos);
    EXPECT_TRUE(Has(rig.linesStartingWith("Dialog"), "Dialog: Device of COM1"));
    EXPECT_EQ(rig.windir.read("SYSTEM.INI"),
              "[Devices]\nCOM1=" + rig.dev("serial/by-id/" + kAdapterId) + "\n");
    EXPECT_NE(rig.windir.read("LINEGLOW.INI").find("Default Port=1"), std::string::npos);
}

TEST_F(DeviceCommandTest, FirstStartWhereCom1HasItsDeviceSaysNothingMore) {
    ASSERT_TRUE(adapter.ok());
    rig.sysfs.deviceNode("ttyS0", adapter.slaveName());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(rig.run("at 500 end\n"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(rig.linesStartingWith("Caption: "), (std::vector<std::string>{"Caption: no port"}))
        << "no port is chosen yet";
}

TEST_F(DeviceCommandTest, CancelLeavesTheMapAlone) {
    EXPECT_EQ(rig.run("at 500 menu 302\nat 500 cancel\nat 1000 end\n", {"1"}), 0);
    EXPECT_FALSE(rig.windir.exists("SYSTEM.INI"));
    EXPECT_EQ(rig.linesStartingWith("Caption: "),
              (std::vector<std::string>{"Caption: COM 1  no device"}));
}

// A machine whose ttyS0 is the system console (its node leads to a pty, which /proc/consoles
// names by its numbers): the Device dialog says so and chooses nothing for the user, the console
// is never opened, neither at a first start nor when COM1 is asked for by number.
class ConsoleTest : public DeviceCommandTest {
  protected:
    ConsoleTest() {
        rig.sysfs.serialCorePort("ttyS0", {"4", "0x3F8", "4"}, "pnp0/00:01", "pnp", "serial",
                                 false);
        rig.sysfs.deviceNode("ttyS0", console.slaveName());
        struct stat node {};
        ::stat(console.slaveName().c_str(), &node);
        std::ofstream(rig.sysfs.roots.proc + "/consoles")
            << "ttyS0                -W- (EC p a)    " << major(node.st_rdev) << ":"
            << minor(node.st_rdev) << "\n";
    }
    test::PtyPair console;
};

TEST_F(ConsoleTest, IsNamedInTheDeviceDialogAndNotChosenThere) {
    ASSERT_TRUE(adapter.ok() && console.ok());
    test::NodeWatcher watcher(console.slaveName(), rig.locks.path(), "LCK..ttyS0");
    ASSERT_TRUE(watcher.ok() && watcher.watchesNode());
    EXPECT_EQ(rig.run("at 500 menu 302\nat 500 dump " + rig.windir.file("device.txt") +
                      "\nat 500 cancel\nat 1500 end\n"),
              0);
    watcher.finish();
    const std::string dump = rig.windir.read("device.txt");
    EXPECT_NE(dump.find("103 list - 1 \"\"\n"), std::string::npos) << "nothing chosen\n" << dump;
    EXPECT_NE(dump.find("102 static - 1 \"Now: " + rig.dev("ttyS0") + " (system console)\"\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("  \"ttyS0  UART 16550A at I/O port 0x3F8, IRQ 4, system console\"\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("\n1 button - 0 "), std::string::npos) << "OK waits for a choice\n" << dump;
    EXPECT_EQ(watcher.opens(), 0);
}

TEST_F(ConsoleTest, IsNeverOpenedWhenItsPortIsWatched) {
    ASSERT_TRUE(adapter.ok() && console.ok());
    test::NodeWatcher watcher(console.slaveName(), rig.locks.path(), "LCK..ttyS0");
    ASSERT_TRUE(watcher.ok() && watcher.watchesNode());
    EXPECT_EQ(rig.run("at 3000 end\n", {"1"}), 0);
    watcher.finish();
    EXPECT_EQ(watcher.opens(), 0);
    EXPECT_EQ(watcher.filesMade(), 0) << "no lock either";
    EXPECT_EQ(rig.linesStartingWith("Caption: "),
              (std::vector<std::string>{"Caption: COM 1  system console"}));
    EXPECT_EQ(rig.notes, (std::vector<std::string>{
                             "lineglow: COM1: " + rig.dev("ttyS0") +
                             " is the system console, which Lineglow does not open; map COM1 to "
                             "a serial port device in " +
                             rig.windir.file("SYSTEM.INI") + " [Devices]"}));
}

// "Watch also" asks the machine for a panel of the selected device by its stable name, closes
// the dialog and leaves the watched port as it was; a refusal is said and the dialog stays.
TEST_F(DeviceCommandTest, WatchAlsoAsksForAPanelOfTheDeviceAndMovesNothing) {
    ASSERT_TRUE(adapter.ok());
    std::vector<std::string> asked;
    rig.watchAlso = [&](std::string_view device) {
        asked.emplace_back(device);
        return asked.size() == 1 ? std::string("Not now.") : std::string();
    };
    rig.windir.write("SYSTEM.INI", "[Devices]\nCOM1=" + adapter.slaveName() + "\n");
    const std::string scenario =
        "at 500 menu 302\n"
        "at 500 select 103 \"" +
        kAdapterEntry +
        "\"\n"
        "at 500 click 106\n"
        "at 500 click 106\n"
        "at 500 dump " +
        rig.windir.file("after.txt") +
        "\n"
        "at 1500 end\n";
    EXPECT_EQ(rig.run(scenario, {"1"}), 0);
    EXPECT_EQ(asked, (std::vector<std::string>{rig.dev("serial/by-id/" + kAdapterId),
                                               rig.dev("serial/by-id/" + kAdapterId)}));
    const auto boxes = rig.linesStartingWith("MessageBox[");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Not now."), std::string::npos) << boxes[0];
    EXPECT_EQ(rig.windir.read("after.txt").find("Watch &also"), std::string::npos)
        << "the dialog closed after the second click";
    EXPECT_EQ(rig.windir.read("SYSTEM.INI"), "[Devices]\nCOM1=" + adapter.slaveName() + "\n");
}

// Where the machine watches one port at a time the button is grey.
TEST_F(DeviceCommandTest, WatchAlsoIsGreyWhereTheMachineCannot) {
    ASSERT_TRUE(adapter.ok());
    const std::string scenario =
        "at 500 menu 302\n"
        "at 500 select 103 \"" +
        kAdapterEntry +
        "\"\n"
        "at 500 dump " +
        rig.windir.file("device.txt") +
        "\n"
        "at 500 cancel\n"
        "at 1500 end\n";
    EXPECT_EQ(rig.run(scenario, {"1"}), 0);
    const std::string dump = rig.windir.read("device.txt");
    EXPECT_NE(dump.find("106 button - 0 \"Watch &also\""), std::string::npos) << dump;
}

}  // namespace
}  // namespace lg
