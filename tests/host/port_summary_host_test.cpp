// The Comm Port Summary on the Linux host machine: COM1 an on-board UART and COM4 a port where
// the kernel found no UART (both in a fake sysfs tree, without nodes in its device folder), COM2 a
// USB adapter that is not plugged in, COM3 a pty. The rows show the kernel's values; the pty shows
// its line settings with the automatic port check on, also while another program holds it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "fake_profile.h"
#include "fake_sysfs.h"
#include "platform/core/system_code_space.h"
#include "platform/host/devices/uucp_lock.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "platform/host/system/host_system.h"
#include "portinfo/port_summary.h"
#include "support/pty_pair.h"

namespace lg {
namespace {

constexpr const char* kWindir = "/windows";
constexpr const char* kSystemIni = "/windows/SYSTEM.INI";

class PortSummaryOnTheHost : public ::testing::Test {
  protected:
    PortSummaryOnTheHost() {
        sysfs.serialCorePort("ttyS40", {"4", "0x3F8", "4"}, "pnp0/00:04", "pnp", "serial", true);
        sysfs.serialCorePort("ttyS41", {"0", "0x0", "0"}, "platform/serial8250", "platform",
                             "serial8250", true);
        sysfs.usbTty("ttyUSB40", "pci0000:00/0000:00:14.0/usb1/1-2", "0403", "6001", "A1",
                     "usb-serial", "ftdi_sio", true);
        profile.set(kSystemIni, "Devices", "COM1", dev("ttyS40"));
        profile.set(kSystemIni, "Devices", "COM2", dev("ttyUSB40"));
        profile.set(kSystemIni, "Devices", "COM3", pty.slaveName());
        profile.set(kSystemIni, "Devices", "COM4", dev("ttyS41"));
        profile.set(kSystemIni, "Devices", "LPT1", dev("parport40"));
        profile.set(kSystemIni, "Devices", "LPT2", dev("parport41"));
        profile.set(kSystemIni, "Devices", "LPT3", dev("parport42"));
        pty.setLine(B19200, CS8 | CSTOPB);  // a pty keeps 8 bits without parity
        sysfs.kernelRelease("6.1.0-18-amd64\n");
        sysfs.osRelease(sysfs.roots.etc,
                        "NAME=\"Debian GNU/Linux\"\n"
                        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
        build();
    }

    // The machine as SYSTEM.INI maps it now.
    void build() {
        host::HostPortOptions options;
        options.lockDirectory = locks.path();
        options.roots = sysfs.roots;
        options.notes = [this](const std::string& text) { notes.push_back(text); };
        driver = std::make_unique<HostCommDriver>(profile, kSystemIni, std::move(options));
        hardware = std::make_unique<HostHardware>(*driver);
        system = std::make_unique<HostSystem>(profile, kWindir, "/prog", &driver->ports());
        comm = std::make_unique<CommApi>(*driver, code);
        state.PortNumber = 1;
    }

    // A node of the fake device folder; none of these exist there, as on a machine without them.
    std::string dev(const std::string& name) const { return sysfs.roots.dev + "/" + name; }

    std::map<int, std::string> gather() {
        std::map<int, std::string> fields;
        for (SummaryField& f : GatherPortSummary({*comm, *hardware, *system, profile}, state))
            fields[f.id] = f.text;
        return fields;
    }

    test::PtyPair pty;
    test::FakeSysfs sysfs;
    test::TempDir locks;
    test::FakeProfile profile;
    std::vector<std::string> notes;
    std::unique_ptr<HostCommDriver> driver;
    std::unique_ptr<HostHardware> hardware;
    std::unique_ptr<HostSystem> system;
    SystemCodeSpace code;
    std::unique_ptr<CommApi> comm;
    MonitorState state;
};

void expectFields(const std::map<int, std::string>& shown,
                  const std::map<int, std::string>& expected) {
    for (const auto& [id, text] : expected) EXPECT_EQ(shown.at(id), text) << "field " << id;
}

TEST_F(PortSummaryOnTheHost, TheKernelsBasesIrqsAndChips) {
    ASSERT_TRUE(pty.ok());
    const auto shown = gather();
    // clang-format off
    expectFields(shown, {
        {201, ": COM1"},
        {202, ": No"},
        {203, ": serial  ver. 6.1.0-18-amd64"},
        {204, ": 1"},
        {207, ": 0"},
        {205, ": 6.1.0-18-amd64"},  // the kernel and the distribution, not DOS and Windows
        {206, ": Debian GNU/Linux 12 (bookworm)"},
        {101, "  1   03F8  16550A"}, {111, "  1      4   "},
        {102, "  2      "}, {112, "  2           "},  // USB: no I/O port, no IRQ
        {103, "  3      "}, {113, "  3           "},  // a pty has neither
        {104, "  4      "}, {114, "  4           "},  // no UART answered there
    });
    // clang-format on
}

// A port mapped to a path outside the device folder is no port of the kernel's, even where the
// path's last part names one: neither its UART nor the parallel port is counted or shown.
TEST_F(PortSummaryOnTheHost, APathOutsideTheDeviceFolderIsNoKernelPort) {
    std::filesystem::create_directories(sysfs.roots.proc + "/sys/dev/parport/parport40");
    std::ofstream(sysfs.roots.proc + "/sys/dev/parport/parport40/base-addr") << "888\t1912\n";
    profile.set(kSystemIni, "Devices", "COM1", "/nonexistent/ttyS40");
    profile.set(kSystemIni, "Devices", "LPT1", "/nonexistent/parport40");
    build();
    expectFields(gather(),
                 {{204, ": 0"}, {207, ": 0"}, {101, "  1      "}, {111, "  1           "}});
    profile.set(kSystemIni, "Devices", "COM1", dev("ttyS40"));
    profile.set(kSystemIni, "Devices", "LPT1", dev("parport40"));
    build();
    expectFields(gather(), {{204, ": 1"}, {207, ": 1"}, {101, "  1   03F8  16550A"}});
}

TEST_F(PortSummaryOnTheHost, CommDriverOfTheWatchedPort) {
    state.PortNumber = 2;
    EXPECT_EQ(gather().at(203), ": ftdi_sio  ver. 6.1.0-18-amd64");
    state.PortNumber = 3;
    EXPECT_EQ(gather().at(203), ": ") << "sysfs names no driver for a pty";
    profile.set(kSystemIni, "boot", "comm.drv", "comm.drv");
    EXPECT_EQ(gather().at(203), ": comm.drv  ver. 1.0") << "SYSTEM.INI's name comes first";
}

TEST_F(PortSummaryOnTheHost, WithTheAutomaticCheckThePtyShowsItsLineSettings) {
    ASSERT_TRUE(pty.ok());
    state.autoPortCheck = true;
    const auto shown = gather();
    // clang-format off
    expectFields(shown, {
        {111, "  1      4   "}, {121, ""},  // ttyS40 is only in the fake sysfs
        {112, "  2           "}, {122, ""},
        {113, "  3             -     -     -      -"}, {123, "8  N  2    19200"},
    });
    // clang-format on
    EXPECT_FALSE(locks.exists(host::UucpLock::FileName(pty.slaveName()))) << "closed again";
}

TEST_F(PortSummaryOnTheHost, UpdateWhileAnotherProgramHoldsThePty) {
    ASSERT_TRUE(pty.ok());
    state.autoPortCheck = true;
    gather();
    std::ofstream(locks.file(host::UucpLock::FileName(pty.slaveName()))) << "         1\n";
    pty.setLine(B2400, CS8);
    const auto shown = gather();
    // clang-format off
    expectFields(shown, {
        {113, "  3             -     -     -      -"}, {123, "8  N  1    2400"},
    });
    // clang-format on
    EXPECT_TRUE(locks.exists(host::UucpLock::FileName(pty.slaveName()))) << "the other's lock";
}

TEST_F(PortSummaryOnTheHost, RatesAboveTheUartClockShowAsTheyAre) {
    ASSERT_TRUE(pty.ok());
    state.autoPortCheck = true;
    const std::pair<speed_t, const char*> cases[] = {{B115200, "8  N  1    115200"},
                                                     {B230400, "8  N  1    230400"},
                                                     {B3000000, "8  N  1    3000000"}};
    for (const auto& [speed, text] : cases) {
        SCOPED_TRACE(text);
        pty.setLine(speed, CS8);
        EXPECT_EQ(gather().at(123), text);
    }
}

}  // namespace
}  // namespace lg
