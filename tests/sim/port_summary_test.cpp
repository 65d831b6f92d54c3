// The Comm Port Summary on the emulated PC: a machine with COM1 16550A, COM2 8250, COM3 16550
// at 0x3E8 and no COM4, SYSTEM.INI [386Enh] and WIN.INI [ports] entries, probed with and
// without the automatic port check and while another program holds a port.
#include "portinfo/port_summary.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/core/system_code_space.h"
#include "platform/posix/profile_ini.h"
#include "platform/scenario/scenario_parser.h"
#include "platform/sim/sim_machine.h"
#include "sim_test_support.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

constexpr const char* kMachine =
    "machine COM1 16550A\n"
    "machine COM2 8250\n"
    "machine COM3 16550 base 0x3E8 irq 5\n"
    "machine COM4 none\n"
    "windows 3.11\n"
    "dos 6.2\n";

constexpr const char* kSystemIni =
    "[boot]\n"
    "comm.drv=comm.drv\n"
    "[386Enh]\n"
    "ComIrqSharing=Yes\n"
    "COM1Irq=4\n"
    "COM1FIFO=on\n"
    "COM2Base=2F8\n"
    "COM2FIFO=No\n"
    "COM3Base=3E8\n"
    "COM3Irq=5\n";

constexpr const char* kWinIni =
    "[ports]\n"
    "COM1:=9600,n,8,1,x\n"
    "COM2:=2400,e,7,2\n"
    "COM3:=19200,n,8,1,p\n";

class PortSummaryOnTheEmulatedPc : public ::testing::Test {
  protected:
    PortSummaryOnTheEmulatedPc()
        : config(ParseScenario(kMachine, "machine").scenario->machine),
          profile((writeFiles(), windir.path())),
          machine(config, scheduler, profile, transcript, windir.path(), progdir.path()),
          comm(machine.comm(), code) {
        machine.attachCommApi(comm);
        state.PortNumber = 1;
    }

    void writeFiles() {
        windir.write("SYSTEM.INI", kSystemIni);
        windir.write("WIN.INI", kWinIni);
    }

    std::map<int, std::string> gather() {
        std::map<int, std::string> fields;
        for (SummaryField& field :
             GatherPortSummary({comm, machine.hardware(), machine.system(), profile}, state)) {
            EXPECT_TRUE(fields.emplace(field.id, field.text).second) << "set twice: " << field.id;
        }
        return fields;
    }

    test::TempDir windir;
    test::TempDir progdir;
    MachineConfig config;
    VirtualScheduler scheduler;
    IniProfile profile;
    Transcript transcript;
    SimMachine machine;
    SystemCodeSpace code;
    CommApi comm;
    MonitorState state;
};

// clang-format off
const std::map<int, std::string> kSystemRows = {
    {201, ": COM1"}, {202, ": Yes"}, {203, ": comm.drv  ver. 3.11"}, {204, ": 3"},
    {207, ": 1"},    {205, ": 6.20"}, {206, ": 3.11"},
};
// clang-format on

void expectFields(const std::map<int, std::string>& shown,
                  const std::map<int, std::string>& expected) {
    for (const auto& [id, text] : expected) {
        auto found = shown.find(id);
        ASSERT_NE(found, shown.end()) << "field " << id;
        EXPECT_EQ(found->second, text) << "field " << id;
    }
}

TEST_F(PortSummaryOnTheEmulatedPc, WithoutTheAutomaticCheckNoPortIsOpened) {
    const auto shown = gather();
    EXPECT_EQ(shown.size(), 27u);
    expectFields(shown, kSystemRows);
    // clang-format off
    expectFields(shown, {
        {101, "  1   03F8  16550A"}, {111, "  1      4   "}, {121, ""},
        {131, "  -        4     1   8 N   1"}, {141, "9600"},
        {102, "  2   02F8  8250"}, {112, "  2      3   "}, {122, ""},
        {132, "2F8     -      0   7 E   2"}, {142, "2400"},
        {103, "  3   03E8  16550"}, {113, "  3      5   "}, {123, ""},
        {133, "3E8    5      -   8 N   1"}, {143, "19200"},
        {104, "  4      "}, {114, "  4           "}, {124, ""},
        {134, "  -         -       -"}, {144, ""},
    });
    // clang-format on
    EXPECT_FALSE(machine.uart(1)->dtrOutput()) << "COM1 was never opened";
}

TEST_F(PortSummaryOnTheEmulatedPc, WithTheAutomaticCheckPresentPortsShowLinesAndSettings) {
    state.autoPortCheck = true;
    const auto shown = gather();
    expectFields(shown, kSystemRows);
    // clang-format off
    expectFields(shown, {
        // The modem on COM1 is switched on: DSR and CTS; no call, no ring.
        {111, "  1      4     *     -     -      *"}, {121, "8  N  1    9600"},
        {112, "  2      3     -     -     -      -"}, {122, "7  E  2    2400"},
        {113, "  3      5     -     -     -      -"}, {123, "8  N  1    19200"},
        {114, "  4           "}, {124, ""},
    });
    // clang-format on
    EXPECT_FALSE(machine.uart(1)->dtrOutput()) << "closed again";
}

TEST_F(PortSummaryOnTheEmulatedPc, UpdateWhileAProgramHoldsAPortShowsItsSettingsAndLines) {
    state.autoPortCheck = true;
    gather();
    machine.programOpen(2);
    machine.setLine(2, StatusLine::Cts, LineDrive::On);
    machine.setLine(2, StatusLine::Dcd, LineDrive::On);
    machine.setLine(2, StatusLine::Ri, LineDrive::On);
    test::RunFor(scheduler, 10);
    const auto shown = gather();
    // clang-format off
    expectFields(shown, {
        {102, "  2   02F8  8250"},
        {112, "  2      3     *     *     *      -"},
        {122, "7  E  2    2400"},
    });
    // clang-format on
    EXPECT_TRUE(machine.uart(2)->dtrOutput()) << "the program still has COM2";
}

TEST_F(PortSummaryOnTheEmulatedPc, TheRateOfDivisorOneIs115200) {
    windir.write("WIN.INI", "[ports]\nCOM1:=115200,n,8,1\nCOM2:=57600,n,8,1\n");
    state.autoPortCheck = true;
    const auto shown = gather();
    expectFields(shown, {{121, "8  N  1    115200"}, {122, "8  N  1    57600"}});
}

TEST_F(PortSummaryOnTheEmulatedPc, ChipTestLeavesTheUartsAsTheDriverNeedsThem) {
    machine.programOpen(1);
    test::RunFor(scheduler, 10);
    const std::uint8_t ier = machine.hardware().inp(0x3F9);
    gather();
    EXPECT_EQ(machine.hardware().inp(0x3F9), ier) << "IER restored";
}

}  // namespace
}  // namespace lg
