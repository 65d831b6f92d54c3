// lineglow --summary beside setserial -g and statserial on the same ports of the guest: the
// UART type, I/O port and IRQ of each UART, and with -AUTOCHECK the modem lines, are the same
// facts. (The summary tells more: the driver, the USB identity, the ports mapped to each device,
// who holds it, the spare serial-core ports.)
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <thread>

#include "background_program.h"
#include "guest_ports.h"
#include "guest_program.h"
#include "run_binary.h"
#include "summary_table.h"
#include "support/temp_dir.h"

namespace lg::test {
namespace {

using namespace std::chrono_literals;

struct Uart {
    std::string type;
    unsigned port = 0;
    int irq = -1;
    friend bool operator==(const Uart&, const Uart&) = default;
};

std::ostream& operator<<(std::ostream& out, const Uart& u) {
    return out << u.type << " at 0x" << std::hex << u.port << std::dec << " IRQ " << u.irq;
}

// "/dev/ttyS1, UART: 16550A, Port: 0x02f8, IRQ: 3"
Uart FromSetserial(const std::string& line) {
    std::smatch m;
    Uart u;
    if (std::regex_search(line, m, std::regex(R"(UART: (\S+), Port: 0x([0-9a-f]+), IRQ: (\d+))"))) {
        u.type = m[1];
        u.port = std::stoul(m[2], nullptr, 16);
        u.irq = std::stoi(m[3]);
    }
    return u;
}

// The device list of the summary: "ttyS1  /dev/ttyS1  COM1" then
// "    UART 16550A at I/O port 0x2F8, IRQ 3; driver serial".
Uart FromSummary(const std::string& summary, const std::string& name) {
    std::smatch m;
    Uart u;
    const std::regex entry(name +
                           R"(  /dev/\S+.*\n    UART (\S+) at I/O port 0x([0-9A-F]+), IRQ (\d+))");
    if (std::regex_search(summary, m, entry)) {
        u.type = m[1];
        u.port = std::stoul(m[2], nullptr, 16);
        u.irq = std::stoi(m[3]);
    }
    return u;
}

// The row of COMn in the summary's "DOS" table: "  1   02F8  16550A".
Uart FromDosTable(const std::string& summary, int com, int irq) {
    std::smatch m;
    Uart u;
    const std::regex row("\n  " + std::to_string(com) + R"(   ([0-9A-F]{4})  (\S+)\n)");
    if (std::regex_search(summary, m, row)) {
        u.port = std::stoul(m[1], nullptr, 16);
        u.type = m[2];
        u.irq = irq;
    }
    return u;
}

struct Lines {
    bool cts = false, ri = false, dcd = false, dsr = false;
    friend bool operator==(const Lines&, const Lines&) = default;
};

std::ostream& operator<<(std::ostream& out, const Lines& l) {
    return out << "CTS " << l.cts << " RI " << l.ri << " DCD " << l.dcd << " DSR " << l.dsr;
}

// statserial's table: "CTS      5    8      in          1   Clear To Send".
Lines FromStatserial(const std::string& table) {
    auto level = [&](const std::string& signal) {
        std::smatch m;
        return std::regex_search(table, m,
                                 std::regex("\n" + signal + R"(\s+\S+\s+\S+\s+in\s+(\d))")) &&
               m[1] == "1";
    };
    return {level("CTS"), level("RI"), level("DCD"), level("DSR")};
}

// The Windows table with -AUTOCHECK: " COM    IRQ   CTS   RI    DCD    DSR   D  P  Stop Baud"
// then "  1      3     *     -     *      -    8  N  1    9600".
std::optional<Lines> FromWindowsTable(const std::string& summary, int com) {
    std::smatch m;
    const std::regex row("\n  " + std::to_string(com) +
                         R"(\s+\d+\s+([*-])\s+([*-])\s+([*-])\s+([*-]))");
    if (!std::regex_search(summary, m, row)) return std::nullopt;
    return Lines{m[1] == "*", m[2] == "*", m[3] == "*", m[4] == "*"};
}

class Summary : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
        std::filesystem::create_directories(dir.file("win"));
        // COM3 on the PCI card, where the kernel put it; COM4 on a path that only ends like it.
        dir.write("win/SYSTEM.INI", GuestDevices().map("COM3", "/dev/ttyS4").text());
    }
    std::string summary(bool autocheck) {
        std::vector<std::string> args = {"--summary", "--windir",       dir.file("win"),
                                         "--progdir", dir.file("prog"), "1"};
        if (autocheck) args.push_back("-AUTOCHECK");
        ProgramResult result = RunLineglow(args);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    }
    TempDir dir;
};

TEST_F(Summary, UartsAreThoseSetserialReports) {
    const std::string text = summary(false);
    struct Port {
        const char* name;
        int com;
    };
    for (const Port port : {Port{"ttyS1", 1}, Port{"ttyS2", 2}, Port{"ttyS4", 3}}) {
        SCOPED_TRACE(port.name);
        const Uart kernel =
            FromSetserial(RunCommand({"setserial", "-g", std::string("/dev/") + port.name}));
        ASSERT_FALSE(kernel.type.empty()) << "setserial found no UART";
        EXPECT_EQ(FromSummary(text, port.name), kernel) << text;
        EXPECT_EQ(FromDosTable(text, port.com, kernel.irq), kernel) << text;
    }
    EXPECT_NE(text.find("Comm Ports      : 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  4\n"), std::string::npos) << "COM4 has no kernel port\n" << text;
    EXPECT_NE(text.find("Parallel Ports  : 0\n"), std::string::npos) << text;
    // What setserial cannot tell: the drivers, and the USB adapter as what it is.
    EXPECT_NE(text.find("IRQ 3; driver serial\n"), std::string::npos) << text;
    EXPECT_NE(text.find("USB 0403:6001 serial LG0001 (QEMU QEMU USB SERIAL), no UART registers; "
                        "driver ftdi_sio"),
              std::string::npos)
        << text;
    EXPECT_EQ(FromSetserial(RunCommand({"setserial", "-g", "/dev/ttyUSB0"})).type, "unknown");
}

TEST_F(Summary, LinesAreThoseStatserialReports) {
    const Cable::Levels cases[] = {{true, false, true, false}, {false, true, false, true}};
    for (const Cable::Levels& levels : cases) {
        ASSERT_TRUE(Cable::Set(levels));
        std::this_thread::sleep_for(100ms);
        const Lines expected{levels.cts, levels.ri, levels.dcd, levels.dsr};
        const Lines seen = FromStatserial(RunCommand({"statserial", "-n", "/dev/ttyS1"}));
        EXPECT_EQ(seen, expected) << "statserial";
        const std::string text = summary(true);
        EXPECT_EQ(FromWindowsTable(text, 1), expected) << text;
    }
}

// The PCI card's IRQ has two digits; the marks of its row stay under their headings, where
// those of the on-board UARTs are, and so do those of the FTDI adapter, which has no IRQ.
TEST_F(Summary, LineMarksStayUnderTheirHeadingsWhateverTheIrqsWidth) {
    dir.write("win/SYSTEM.INI",
              GuestDevices().map("COM3", "/dev/ttyS4").map("COM4", "/dev/ttyUSB0").text());
    const Uart card = FromSetserial(RunCommand({"setserial", "-g", "/dev/ttyS4"}));
    EXPECT_GE(card.irq, 10) << card;
    const std::string text = summary(true);
    const std::vector<std::size_t> headings = LineHeadingPlaces(text);
    ASSERT_EQ(headings.size(), 4u) << text;
    EXPECT_NE(text.find("\n  3      " + std::to_string(card.irq) + " "), std::string::npos) << text;
    for (int com = 1; com <= 4; ++com) {
        EXPECT_EQ(LineMarkPlaces(text, com), headings) << "COM" << com << "\n" << text;
    }
}

}  // namespace
}  // namespace lg::test
