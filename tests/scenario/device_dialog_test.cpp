// The "D&evice..." command on the emulated PC, as a scenario drives it: the dialog lists the
// machine's own UARTs or parallel ports, who has them and which is the port's; the port's own
// device can be chosen, another one is refused with a message and the dialog stays open.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_binary.h"
#include "support/ini_text.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::RunLineglow;
using test::TempDir;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class DeviceDialogScenario : public ::testing::Test {
  protected:
    DeviceDialogScenario() {
        std::filesystem::create_directories(dir.file("win"));
        dir.write("win/LINEGLOW.INI", test::MainSection());
    }
    test::ProgramResult run(const std::string& scenario, const std::string& port) {
        dir.write("run.scn", scenario);
        return RunLineglow({"--scenario", dir.file("run.scn"), "--sim-speed", "max", "--windir",
                            dir.file("win"), "--progdir", dir.file("prog"), port});
    }
    TempDir dir;
};

TEST_F(DeviceDialogScenario, ListsTheUartsAndKeepsEachPortOnItsOwn) {
    auto result =
        run("machine COM3 16550 base 0x3E8 irq 5\n"
            "at 100 program open COM2\n"
            "at 1000 menu 302\n"
            "at 1000 dump device.txt\n"
            "at 1000 select 103 \"COM2  UART 16550A at 0x2F8\"\n"
            "at 1000 dump selected.txt\n"
            "at 1000 ok\n"
            "at 1000 select 103 \"COM1  UART 16550A at 0x3F8, with the modem\"\n"
            "at 1000 ok\n"
            "at 2000 end\n",
            "1");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Has(result.out,
                    "Dialog: Device of COM1\n"
                    "MessageBox[Lineglow]: On this PC COM1 is wired to its own UART. To watch "
                    "COM2, choose it in the system menu. -> OK\n"
                    "Dialog closed: Device of COM1\n"))
        << result.out;
    const std::string dump = dir.read("device.txt");
    EXPECT_TRUE(Has(dump,
                    "101 static - 1 \"Choose the device that Lineglow watches as COM1:\"\n"
                    "102 static - 1 \"Now: COM1's own UART at 0x3F8\"\n"))
        << dump;
    EXPECT_TRUE(Has(dump,
                    "103 list - 1 \"COM1  UART 16550A at 0x3F8, with the modem\"\n"
                    "  \"COM1  UART 16550A at 0x3F8, with the modem\"\n"
                    "  \"COM2  UART 16550A at 0x2F8\"\n"
                    "  \"COM3  UART 16550 at 0x3E8\"\n"))
        << "the current one selected; no COM4 on this machine\n"
        << dump;
    EXPECT_TRUE(Has(dump,
                    "113 static - 1 \"UART 16550A at I/O port 0x3F8, IRQ 4; a modem on "
                    "its cable\"\n"));
    const std::string selected = dir.read("selected.txt");
    EXPECT_TRUE(Has(selected, "111 static - 1 \"I/O port 0x2F8\"\n")) << selected;
    EXPECT_TRUE(Has(selected, "115 static - 1 \"COM2\"\n"));
    EXPECT_TRUE(Has(selected, "116 static - 1 \"open in a program\"\n"))
        << "the terminal program holds it";
    EXPECT_FALSE(dir.exists("win/SYSTEM.INI")) << "the emulated PC keeps no device map";
}

// A double click on the port's own device ends the dialog as OK does.
TEST_F(DeviceDialogScenario, AParallelPortListsTheParallelPorts) {
    auto result =
        run("machine LPT2 present\n"
            "at 1000 menu 302\n"
            "at 1000 dump device.txt\n"
            "at 1000 key F1\n"
            "at 1000 dblclick 103 \"LPT1  parallel port at 0x378\"\n"
            "at 1500 click 1\n"
            "at 2000 end\n",
            "129");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(Has(result.err, ":6: click 1: no dialog is open")) << result.err;
    EXPECT_TRUE(Has(result.out,
                    "Dialog: Device of LPT1\nHelp: lineglow.hlp 10\n"
                    "Dialog closed: Device of LPT1\n"))
        << result.out;
    const std::string dump = dir.read("device.txt");
    EXPECT_TRUE(Has(dump,
                    "103 list - 1 \"LPT1  parallel port at 0x378\"\n"
                    "  \"LPT1  parallel port at 0x378\"\n"
                    "  \"LPT2  parallel port at 0x278\"\n"))
        << dump;
}

}  // namespace
}  // namespace lg
