// The register view: UART registers of a tty, parallel registers through ppdev, the BIOS data
// area from the kernel's port table.
#include "host_fixture.h"
#include "portinfo/uart_chip.h"

namespace lg {
namespace {

using test::FakeDevice;

class RegisterViewTest : public test::HostFixture {};

// The port summary's chip detection (IER test, scratch test, FIFO test) finds the UART the
// kernel detected.
TEST_F(RegisterViewTest, ChipDetectionFindsTheUartTheKernelDetected) {
    struct Case {
        const char* what;
        const char* sysfsType;  // nullptr: the device has no sysfs entry
        std::optional<host::SerialInfo> serial;
        UartChip chip;
    };
    const Case cases[] = {
        {"8250", "1", {}, UartChip::Uart8250},
        {"16450", "2", {}, UartChip::Uart16450},
        {"16550", "3", {}, UartChip::Uart16550},
        {"16550A", "4", {}, UartChip::Uart16550A},
        {"16C950", "10", {}, UartChip::Uart16550A},
        {"serial-core slot without a UART", "0", {}, UartChip::NoUart},
        {"USB adapter", nullptr, host::SerialInfo{0, 0, 0}, UartChip::NoUart},
        {"tty without serial info", nullptr, {}, UartChip::NoUart},
        {"16550A known only to TIOCGSERIAL", nullptr, host::SerialInfo{4, 0x3F8, 4},
         UartChip::Uart16550A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakeTtyIo kernel;
        kernel.add("/dev/ttyFAKE0").serial = c.serial;
        if (c.sysfsType) kernel.files["/sys/class/tty/ttyFAKE0/type"] = c.sysfsType;
        kernel.files["/sys/class/tty/ttyFAKE0/port"] = "0x3F8";
        test::FakeProfile map;
        map.set(test::kSystemIni, "Devices", "COM1", "/dev/ttyFAKE0");
        host::HostPortOptions options;
        options.io = &kernel;
        options.lockDirectory = locks.path();
        options.nowMs = [this] { return now; };
        host::HostPorts ports(map, test::kSystemIni, std::move(options));
        HostHardware hw(ports);
        hw.inp(0x3FE);  // the monitor's first read opens the watch
        now += 1000;
        EXPECT_EQ(DetectUartChip(hw, 0x3F8), c.chip);
        for (const std::string& call : kernel.callsOn("/dev/ttyFAKE0")) EXPECT_NE(call, "write");
    }
}

TEST_F(RegisterViewTest, DetectionLeavesTheTestedRegistersAsTheyWere) {
    attach("COM2", "/dev/ttyFAKE1");
    sysfs("ttyFAKE1", "4", "0x2F8", "3");
    hardware().outp(0x2F9, 0x05);
    hardware().outp(0x2FF, 0x5A);
    DetectUartChip(hardware(), 0x2F8);
    EXPECT_EQ(hardware().inp(0x2F9), 0x05);
    EXPECT_EQ(hardware().inp(0x2FF), 0x5A);
    EXPECT_EQ(hardware().inp(0x2FA), 0xC1);  // the FIFO stays on, as the summary leaves it
}

TEST_F(RegisterViewTest, ModemRegistersFollowTheLinesWithDeltas) {
    FakeDevice& port = attach("COM1", "/dev/ttyFAKE0");
    struct Step {
        int lines;
        std::uint8_t msr;
    };
    const Step steps[] = {
        {host::kLineCts | host::kLineDsr, 0x30},
        {host::kLineCts | host::kLineDsr | host::kLineDcd, 0xB8},                  // DDCD
        {host::kLineCts | host::kLineDsr | host::kLineDcd | host::kLineRi, 0xF0},  // ring starts
        {host::kLineCts | host::kLineDsr | host::kLineDcd, 0xB4},                  // TERI
        {host::kLineCts | host::kLineDsr | host::kLineDcd, 0xB0},
        {host::kLineDcd, 0x83},  // DCTS, DDSR
    };
    for (const Step& step : steps) {
        port.lines = step.lines;
        EXPECT_EQ(hardware().inp(0x3FE), step.msr) << std::hex << step.lines;
    }
    port.lines = host::kLineDtr | host::kLineRts | host::kLineCts;
    EXPECT_EQ(hardware().inp(0x3FC), 0x03);
    port.lines = host::kLineRts;
    EXPECT_EQ(hardware().inp(0x3FC), 0x02);
    port.lines = std::nullopt;  // a pty has no modem lines
    EXPECT_EQ(hardware().inp(0x3FC), 0x00);
}

TEST_F(RegisterViewTest, AddressesFollowKernelBasesThenStandardBases) {
    FakeDevice& usb = attach("COM1", "/dev/ttyFAKEUSB0");  // no kernel base: answers at 0x3F8
    usb.lines = host::kLineDcd;
    FakeDevice& onboard = attach("COM2", "/dev/ttyFAKE1");
    sysfs("ttyFAKE1", "4", "0x2F8", "3");
    onboard.lines = host::kLineCts;
    FakeDevice& pts = attach("COM3", "/dev/ttyFAKEPTS");
    pts.lines = host::kLineRi;
    profile.set(test::kSystemIni, "386Enh", "COM3Base", "3e0");

    EXPECT_EQ(hardware().inp(0x3FE), 0x80);
    EXPECT_EQ(hardware().inp(0x2FE), 0x10);
    EXPECT_EQ(hardware().inp(0x3E6), 0x40);
    EXPECT_EQ(hardware().inp(0x3EE), 0xFF);  // COM3 moved away from its usual base
    EXPECT_EQ(hardware().inp(0x200), 0xFF);  // nothing there
    hardware().outp(0x200, 0x12);
}

// The monitor reads a port at its standard base: COM1 on ttyS1 (the kernel's 0x2F8, where the
// port summary finds it) answers at 0x3F8 as well, and a port whose standard base another
// port's device holds keeps to its kernel base.
TEST_F(RegisterViewTest, PortsAnswerAtTheirStandardBaseWhereverTheKernelFoundThem) {
    FakeDevice& second = attach("COM1", "/dev/ttyFAKE1");
    sysfs("ttyFAKE1", "4", "0x2F8", "3");
    second.lines = host::kLineDcd | host::kLineDsr;
    FakeDevice& card = attach("COM3", "/dev/ttyFAKE4");
    sysfs("ttyFAKE4", "4", "0xC090", "10");
    card.lines = host::kLineCts;

    EXPECT_EQ(hardware().inp(0x3FE) & 0xF0, 0xA0) << "COM1 at its standard base";
    EXPECT_EQ(hardware().inp(0x2FE) & 0xF0, 0xA0) << "COM1 at the kernel's base";
    EXPECT_EQ(hardware().inp(0x3EE) & 0xF0, 0x10) << "COM3 at its standard base";
    EXPECT_EQ(hardware().inp(0xC096) & 0xF0, 0x10) << "COM3 at the kernel's base";
    EXPECT_EQ(hardware().BiosDataWord(0x00), 0x2F8) << "the BIOS keeps the kernel's base";
}

TEST_F(RegisterViewTest, ParallelRegistersThroughPpdev) {
    FakeDevice& lpt = attach("LPT1", "/dev/parportFAKE0");
    lpt.parallel = true;
    lpt.parallelRegisters = {0x55, 0x7F, 0x0C};
    io.files["/proc/sys/dev/parport/parportFAKE0/base-addr"] = "888\t1912\n";

    EXPECT_EQ(hardware().inp(0x378), 0x55);
    EXPECT_EQ(hardware().inp(0x379), 0x7F);
    EXPECT_EQ(hardware().inp(0x37A), 0x0C);
    EXPECT_EQ(hardware().inp(0x37B), 0xFF);
    EXPECT_EQ(io.callsOn("/dev/parportFAKE0"),
              (std::vector<std::string>{"ppgetmodes", "ppclaim", "ppread", "pprelease", "ppclaim",
                                        "ppread", "pprelease", "ppclaim", "ppread", "pprelease"}));
    EXPECT_EQ(io.opensOf("/dev/parportFAKE0"), 1);
}

// A claim waits while another driver or program holds the port (a print job, a programmer), and
// the program's loop would wait with it: the registers keep the values last read meanwhile.
TEST_F(RegisterViewTest, ParallelRegistersOfAPortClaimedElsewhereKeepTheirLastValues) {
    FakeDevice& lpt = attach("LPT1", "/dev/parportFAKE0");
    lpt.parallel = true;
    lpt.parallelRegisters = {0x55, 0x7F, 0x0C};
    io.files["/proc/sys/dev/parport/parportFAKE0/base-addr"] = "888\t1912\n";
    const std::string active = "/proc/sys/dev/parport/parportFAKE0/devices/active";
    io.files[active] = "none\n";
    EXPECT_EQ(hardware().inp(0x378), 0x55);

    io.files[active] = "lp0\n";
    lpt.parallelRegisters = {0xAA, 0x7F, 0x0C};
    const std::size_t calls = io.callsOn("/dev/parportFAKE0").size();
    EXPECT_EQ(hardware().inp(0x378), 0x55) << "the value last read";
    EXPECT_EQ(io.callsOn("/dev/parportFAKE0").size(), calls) << "no claim that would wait";

    io.files[active] = "none\n";
    EXPECT_EQ(hardware().inp(0x378), 0xAA);
}

TEST_F(RegisterViewTest, BiosDataAreaFromTheKernelsPortTable) {
    attach("COM1", "/dev/ttyFAKE0");
    sysfs("ttyFAKE0", "4", "0x3F8", "4");
    attach("COM2", "/dev/ttyFAKE1");
    sysfs("ttyFAKE1", "0", "0x2F8", "3");  // configured, but no UART answered
    attach("COM3", "/dev/ttyFAKE2");
    sysfs("ttyFAKE2", "4", "0x3E8", "5");
    attach("COM4", "/dev/ttyFAKEUSB0").serial = host::SerialInfo{0, 1, 0};
    attach("LPT1", "/dev/parportFAKE0").parallel = true;
    io.files["/proc/sys/dev/parport/parportFAKE0/base-addr"] = "0x278\n";

    const std::pair<std::uint16_t, std::uint16_t> words[] = {
        {0x00, 0x3F8}, {0x02, 0},     {0x04, 0x3E8},
        {0x06, 0},     {0x08, 0x278}, {0x0A, 0},
        {0x0C, 0},     {0x0E, 0},     {0x10, (1 << 14) | (2 << 9)},
    };
    for (const auto& [offset, word] : words) {
        EXPECT_EQ(hardware().BiosDataWord(offset), word) << "offset " << offset;
    }
    EXPECT_TRUE(io.opens.empty());
}

}  // namespace
}  // namespace lg
