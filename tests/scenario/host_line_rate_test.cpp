// The lineglow command on the Linux machine shows the rate another program set on its port, up
// to the rates of USB adapters: in the caption and by the high-speed lamp of the modem layout.
#include <termios.h>

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "run_binary.h"
#include "support/ini_text.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::RunLineglow;
using test::TempDir;

struct RateCase {
    const char* name;
    speed_t speed;
    const char* shown;
    bool highSpeed;
};

class HostLineRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(HostLineRate, CaptionAndHighSpeedLampShowTheRate) {
    const RateCase& c = GetParam();
    // A terminal program holds the slave open at the rate it chose.
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ASSERT_TRUE(pty.setLine(c.speed, CS8));
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    std::string none = dir.file("no-such-device");
    dir.write("win/SYSTEM.INI", test::DevicesSection(none).map("COM1", pty.slaveName()).text());
    dir.write("win/LINEGLOW.INI",
              test::MainSection() +
                  test::PortSection("COM1", "Status in Title=1\nNewOrientation=4\nLampLook=1\n"));
    dir.write("run.scn", "at 800 snapshot " + dir.file("shot.png") + "\nat 900 end\n");
    auto result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                               dir.file("win"), "--progdir", dir.file("prog"), "1"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(std::string("Caption: COM 1  8N1 ") + c.shown + "\n"),
              std::string::npos)
        << result.out;
    QImage shot(QString::fromStdString(dir.file("shot.png")));
    ASSERT_FALSE(shot.isNull());
    // The middle of the high-speed lamp (column 0 of layout 4): LightColorOn red when lit,
    // LightColorOff grey when dark.
    QColor lamp = shot.pixelColor(3 + 6, 2 + 7);
    EXPECT_EQ(lamp, c.highSpeed ? QColor(255, 0, 0) : QColor(0x82, 0x82, 0x82));
}

INSTANTIATE_TEST_SUITE_P(Rates, HostLineRate,
                         ::testing::Values(RateCase{"Rate9600", B9600, "9600", false},
                                           RateCase{"Rate115200", B115200, "115200", true},
                                           RateCase{"Rate230400", B230400, "230400", true},
                                           RateCase{"Rate921600", B921600, "921600", true},
                                           RateCase{"Rate3000000", B3000000, "3000000", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
