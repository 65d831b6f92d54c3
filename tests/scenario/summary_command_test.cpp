// lineglow --summary: the Comm Port Summary printed without a display, on the emulated PC and
// on the Linux machine (every port mapped to a pty or to nothing).
#include <sys/utsname.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "run_binary.h"
#include "summary_table.h"
#include "support/ini_text.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::RunLineglow;
using test::TempDir;

// No X or Wayland display, and Qt's X11 platform chosen, so that the program fails if it starts
// anything of Qt's GUI.
const test::Environment kWithoutDisplay = {
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", "xcb"}};

constexpr const char* kMachine =
    "machine COM1 16550A\n"
    "machine COM2 8250\n"
    "machine COM3 16550 base 0x3E8 irq 5\n"
    "machine COM4 none\n"
    "at 0 end\n";

class SummaryCommand : public ::testing::Test {
  protected:
    SummaryCommand() {
        std::filesystem::create_directories(dir.file("win"));
        dir.write("win/SYSTEM.INI",
                  "[boot]\ncomm.drv=comm.drv\n[386Enh]\nComIrqSharing=Yes\nCOM1Irq=4\n"
                  "COM1FIFO=on\nCOM2Base=2F8\nCOM2FIFO=No\nCOM3Base=3E8\nCOM3Irq=5\n");
        dir.write("win/WIN.INI",
                  "[ports]\nCOM1:=9600,n,8,1,x\nCOM2:=2400,e,7,2\n"
                  "COM3:=19200,n,8,1,p\n");
        dir.write("win/LINEGLOW.INI", "[LineglowMonitor: Main]\nDefault Port=2\n");
        dir.write("machine.scn", kMachine);
    }
    test::ProgramResult summary(std::vector<std::string> more) {
        std::vector<std::string> args = {"--summary", "--windir", dir.file("win"), "--progdir",
                                         dir.file("prog")};
        args.insert(args.end(), more.begin(), more.end());
        return RunLineglow(args, kWithoutDisplay);
    }
    TempDir dir;
};

TEST_F(SummaryCommand, EmulatedPcWithTheAutomaticCheck) {
    auto result = summary({"--scenario", dir.file("machine.scn"), "-autocheck"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              "Summary of Communication Ports and Settings\n"
              "\n"
              "DOS version     : 6.22\n"
              "Windows version : 3.10\n"
              "ComIrqSharing   : Yes\n"
              "Comm Ports      : 3\n"
              "CommDriver      : comm.drv  ver. 3.10\n"
              "Parallel Ports  : 1\n"
              "Lineglow        : COM2\n"
              "\n"
              "DOS\n"
              "COM   Port  Chip\n"
              "  1   03F8  16550A\n"
              "  2   02F8  8250\n"
              "  3   03E8  16550\n"
              "  4\n"
              "\n"
              "Windows\n"
              " COM    IRQ   CTS   RI    DCD    DSR   D  P  Stop Baud\n"
              "  1      4     *     -     -      *    8  N  1    9600\n"
              "  2      3     -     -     -      -    7  E  2    2400\n"
              "  3      5     -     -     -      -    8  N  1    19200\n"
              "  4\n"
              "\n"
              "system.ini settings\n"
              "Base IRQ FIFO D P Stop         Baud\n"
              "  -        4     1   8 N   1   9600\n"
              "2F8     -      0   7 E   2     2400\n"
              "3E8    5      -   8 N   1      19200\n"
              "  -         -       -\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(SummaryCommand, LineMarksStayUnderTheirHeadingsWhateverTheIrqsWidth) {
    dir.write("irqs.scn",
              "machine COM1 16550A irq 11\n"
              "machine COM2 8250\n"
              "machine COM3 16550 base 0x3E8 irq 10\n"
              "machine COM4 16550A irq 0\n"
              "at 0 end\n");
    dir.write("win/SYSTEM.INI", "[386Enh]\nCOM4Base=2E8\n");
    auto result = summary({"--scenario", dir.file("irqs.scn"), "-autocheck"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::size_t> headings = test::LineHeadingPlaces(result.out);
    ASSERT_EQ(headings.size(), 4u) << result.out;
    struct Row {
        int com;
        const char* start;
    };
    for (const Row row : {Row{1, "  1      11  "}, Row{2, "  2      3   "}, Row{3, "  3      10  "},
                          Row{4, "  4          "}}) {
        EXPECT_EQ(test::LineMarkPlaces(result.out, row.com), headings) << "COM" << row.com << "\n"
                                                                       << result.out;
        EXPECT_NE(result.out.find(std::string("\n") + row.start), std::string::npos)
            << "COM" << row.com << "\n"
            << result.out;
    }
}

TEST_F(SummaryCommand, WithoutTheCheckNoLinesAndACommandLinePort) {
    auto result = summary({"--scenario", dir.file("machine.scn"), "3"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Lineglow        : COM3\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("  1      4\n  2      3\n  3      5\n  4\n"), std::string::npos)
        << result.out;
}

TEST_F(SummaryCommand, WritesAndCreatesNothing) {
    auto result = RunLineglow({"--summary", "--machine", "sim", "--windir", dir.file("none/win"),
                               "--progdir", dir.file("none/prog")},
                              kWithoutDisplay);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Comm Ports      : 2\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Lineglow        : COM0\n"), std::string::npos)
        << "no port is watched yet: " << result.out;
    EXPECT_FALSE(dir.exists("none"));
    EXPECT_EQ(dir.read("win/LINEGLOW.INI"), "[LineglowMonitor: Main]\nDefault Port=2\n");
}

TEST_F(SummaryCommand, BadScenarioIsRefused) {
    dir.write("bad.scn", "machine COM9 8250\n");
    auto result = summary({"--scenario", dir.file("bad.scn")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind(dir.file("bad.scn") + ":1: ", 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
}

TEST_F(SummaryCommand, TheScenarioIsCheckedAsForARunOnTheHost) {
    dir.write("sim-only.scn", "at 100 ring COM1 2\nat 200 end\n");
    auto result = summary({"--machine", "host", "--scenario", dir.file("sim-only.scn")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind(dir.file("sim-only.scn") + ":1: ", 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
}

TEST_F(SummaryCommand, BadOptionIsSaidWithoutADisplay) {
    auto result = summary({"--sim-speed", "fast"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind("lineglow: --sim-speed needs", 0), 0u) << result.err;
}

TEST_F(SummaryCommand, TheEmulatedPcHasNoDevicesOfThisComputer) {
    auto result = summary({"--scenario", dir.file("machine.scn"), "/dev/ttyUSB0"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("/dev/ttyUSB0 is a device of this computer"), std::string::npos)
        << result.err;
}

class HostSummaryCommand : public SummaryCommand {
  protected:
    // Every port mapped away from this machine's devices, COM2 (or none) to the pty.
    void mapPorts(bool ptyAsCom2) {
        test::DevicesSection devices(dir.file("no-such-device"));
        if (ptyAsCom2) devices.map("COM2", pty.slaveName());
        dir.write("win/SYSTEM.INI", devices.text());
    }
    test::PtyPair pty{test::PtySlave::NotHeld};
};

TEST_F(HostSummaryCommand, ADeviceOnTheCommandLineIsTheWatchedPort) {
    ASSERT_TRUE(pty.ok());
    mapPorts(false);
    auto result = summary({"--machine", "host", pty.slaveName(), "3", "-AUTOCHECK"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Lineglow        : COM3\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("  3            -     -     -      -    8  N  1    "),
              std::string::npos)
        << result.out;
}

TEST_F(HostSummaryCommand, ShowsThePtyAndTheKernelsDevices) {
    ASSERT_TRUE(pty.ok());
    mapPorts(true);
    auto result = summary({"--machine", "host", "-AUTOCHECK"});
    EXPECT_EQ(result.status, 0) << result.err;
    utsname kernel{};
    ASSERT_EQ(uname(&kernel), 0);
    const std::string kernelRow = "\nKernel          : " + std::string(kernel.release) + "\n";
    EXPECT_NE(result.out.find(kernelRow + "Distribution    : "), std::string::npos)
        << "this machine in place of DOS and Windows: " << result.out;
    EXPECT_EQ(result.out.find("Windows version"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("  2            -     -     -      -    8  N  1    "),
              std::string::npos)
        << result.out;
    EXPECT_EQ(test::LineMarkPlaces(result.out, 2), test::LineHeadingPlaces(result.out))
        << "a pty has no IRQ: " << result.out;
    EXPECT_NE(result.out.find("\nSerial devices of this machine\n"), std::string::npos);
    EXPECT_FALSE(dir.exists("prog"));
}

}  // namespace
}  // namespace lg
