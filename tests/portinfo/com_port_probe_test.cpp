// Probing one serial port: what is read with the automatic port check off and on, where the
// modem lines come from, and which DCB the line settings are taken from.
#include "portinfo/com_port_probe.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/system_code_space.h"
#include "platform/uart_registers.h"
#include "support/fake_platform.h"

namespace lg {
namespace {

constexpr std::uint8_t kCts = uart::kMsrCts, kDsr = uart::kMsrDsr, kRi = uart::kMsrRi,
                       kDcd = uart::kMsrDcd;

class ComPortProbeTest : public ::testing::Test {
  protected:
    ComPortProbeTest() : comm(driver, code) {
        state.autoPortCheck = true;
        hardware.bios[0x04] = 0x3E8;
        state.ComBaseTable[2] = 0x2E8;  // COM3 moved by COM3Base; the BIOS still says 0x3E8
        com3().baseIrq = (5 << 16) | 0x3E8;
        com3().dcb = DCB{2, 19200, 7, EVENPARITY, TWOSTOPBITS};
    }
    test::FakeCommDriver::Port& com3() { return driver.port(2); }
    int readsAt(std::uint16_t address) const {
        return static_cast<int>(std::count(hardware.reads.begin(), hardware.reads.end(), address));
    }
    PortProbe probe() { return ProbeComPort(comm, hardware, state, dcb, 3); }

    test::FakeCommDriver driver;
    SystemCodeSpace code;
    CommApi comm;
    test::FakeHardware hardware;
    MonitorState state;
    DCB dcb;
};

TEST_F(ComPortProbeTest, WithoutTheAutomaticCheckOnlyBaseAndIrq) {
    state.autoPortCheck = false;
    hardware.registers[0x2EE] = kCts | kDsr | kRi | kDcd;
    const PortProbe p = probe();
    EXPECT_EQ(p.biosBase, 0x3E8);
    EXPECT_EQ(p.irq, 5);
    EXPECT_FALSE(p.present || p.cts || p.ri || p.dcd || p.dsr);
    EXPECT_TRUE(driver.opened.empty()) << "no port is opened";
    EXPECT_TRUE(hardware.reads.empty());
}

TEST_F(ComPortProbeTest, IrqIsTheHighWordOrMinus99) {
    struct Case {
        std::int32_t answer;
        std::int16_t irq;
    };
    const Case cases[] = {
        {(4 << 16) | 0x3F8, 4}, {0, 0}, {-1, -99}, {IE_NOPEN, -99}, {0x7FFF0000, 0x7FFF}};
    for (const Case& c : cases) {
        com3().baseIrq = c.answer;
        EXPECT_EQ(probe().irq, c.irq) << c.answer;
    }
}

TEST_F(ComPortProbeTest, AbsentPortReadsNothingMore) {
    com3().present = false;
    hardware.registers[0x2EE] = kCts;
    const PortProbe p = probe();
    EXPECT_FALSE(p.present || p.cts);
    EXPECT_EQ(driver.opened, std::vector<std::string>{"COM3"});
    EXPECT_TRUE(hardware.reads.empty());
    EXPECT_EQ(dcb, DCB{}) << "no GetCommState";
}

TEST_F(ComPortProbeTest, FreePortLinesFromTheUartAtTheMonitorsBase) {
    hardware.registers[0x2EE] = kCts | kRi | kDcd;
    hardware.registers[0x3EE] = kDsr;  // the BIOS base is not where the monitor reads
    const PortProbe p = probe();
    EXPECT_TRUE(p.present);
    EXPECT_FALSE(com3().openedHere) << "closed again";
    EXPECT_TRUE(p.cts);
    EXPECT_TRUE(p.ri);
    EXPECT_TRUE(p.dcd);
    EXPECT_FALSE(p.dsr);
    EXPECT_EQ(readsAt(0x2EE), 2) << "one MSR read for the lines, one for RI";
    EXPECT_EQ(readsAt(0x3EE), 0);
    // The device-number read fails once the port is closed; the handle's read stands.
    EXPECT_EQ(p.baudField, 19200);
    EXPECT_EQ(p.dataBits, 7);
    EXPECT_EQ(p.parity, EVENPARITY);
    EXPECT_EQ(p.stopBits, TWOSTOPBITS);
}

TEST_F(ComPortProbeTest, PortHeldByAnotherProgramLinesFromTheDriversCopyRiFromTheUart) {
    com3().heldByOther = true;
    driver.setMsr(2, kCts | kDsr | kDcd);
    hardware.registers[0x2EE] = kRi;  // the UART disagrees on CTS, DSR, DCD: the copy wins
    const PortProbe p = probe();
    EXPECT_TRUE(p.present) << "IE_OPEN still means the port is there";
    EXPECT_TRUE(p.cts && p.dsr && p.dcd && p.ri);
    EXPECT_EQ(readsAt(0x2EE), 1) << "only the RI read goes to the UART";
    EXPECT_EQ(p.baudField, 19200) << "settings of the program that holds it";
}

}  // namespace
}  // namespace lg
