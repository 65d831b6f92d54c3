// The rate another program set with stty, on the 8250 driver (up to its 115200 bps) and on the
// FTDI adapter (up to 3000000 bps): the caption shows it and the high-speed lamp of the modem
// layout lights above 9600.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>

#include "background_program.h"
#include "guest_ports.h"
#include "guest_program.h"
#include "run_binary.h"
#include "support/temp_dir.h"

namespace lg::test {
namespace {

struct RateCase {
    const char* name;
    const char* device;
    const char* rate;
    bool highSpeed;
};

class LineRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(LineRate, CaptionAndHighSpeedLampShowTheRateSetByStty) {
    if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
    const RateCase& c = GetParam();
    for (int i = 0; i < 300 && !std::filesystem::exists(c.device); ++i) ::usleep(50000);
    RunCommand({"stty", "-F", c.device, "raw", "-echo", "cs8", "-parenb", "-cstopb", c.rate});
    ASSERT_EQ(RunCommand({"stty", "-F", c.device, "speed"}), std::string(c.rate) + "\n")
        << "the driver took another rate";
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    dir.write("win/SYSTEM.INI", DevicesSection(kNoGuestDevice).map("COM1", c.device).text());
    dir.write(
        "win/LINEGLOW.INI",
        MainSection() + PortSection("COM1", "Status in Title=1\nNewOrientation=4\nLampLook=1\n"));
    dir.write("run.scn", "at 2500 snapshot " + dir.file("shot.png") + "\nat 2600 end\n");
    ProgramResult result =
        RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                     dir.file("win"), "--progdir", dir.file("prog"), "1"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(std::string("Caption: COM 1  8N1 ") + c.rate + "\n"),
              std::string::npos)
        << result.out;
    QImage shot(QString::fromStdString(dir.file("shot.png")));
    ASSERT_FALSE(shot.isNull());
    // The middle of the high-speed lamp (column 0 of layout 4): red when lit, grey when dark.
    EXPECT_EQ(shot.pixelColor(3 + 6, 2 + 7),
              c.highSpeed ? QColor(255, 0, 0) : QColor(0x82, 0x82, 0x82));
}

INSTANTIATE_TEST_SUITE_P(Rates, LineRate,
                         ::testing::Values(RateCase{"Uart9600", "/dev/ttyS1", "9600", false},
                                           RateCase{"Uart57600", "/dev/ttyS1", "57600", true},
                                           RateCase{"Uart115200", "/dev/ttyS1", "115200", true},
                                           RateCase{"Ftdi230400", "/dev/ttyUSB0", "230400", true},
                                           RateCase{"Ftdi921600", "/dev/ttyUSB0", "921600", true},
                                           RateCase{"Ftdi3000000", "/dev/ttyUSB0", "3000000",
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg::test
