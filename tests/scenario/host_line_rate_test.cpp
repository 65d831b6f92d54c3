// The lineglow command on the Linux machine shows the rate another program set on its port, up
// to the rates of USB adapters: in the caption and by the high-speed lamp of the modem layout.
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "run_binary.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::RunLineglow;
using test::TempDir;

// A pty whose slave a terminal program holds open at a rate it chose.
class PtyAtRate {
  public:
    explicit PtyAtRate(speed_t speed) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slaveName_ = ptsname(master_);
        slave_ = open(slaveName_.c_str(), O_RDWR | O_NOCTTY);
        termios line{};
        if (slave_ < 0 || tcgetattr(slave_, &line) != 0) return;
        cfmakeraw(&line);
        cfsetospeed(&line, speed);
        cfsetispeed(&line, speed);
        ok_ = tcsetattr(slave_, TCSANOW, &line) == 0;
    }
    ~PtyAtRate() {
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    bool ok() const { return ok_; }
    const std::string& slave() const { return slaveName_; }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
    bool ok_ = false;
};

struct RateCase {
    const char* name;
    speed_t speed;
    const char* shown;
    bool highSpeed;
};

class HostLineRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(HostLineRate, CaptionAndHighSpeedLampShowTheRate) {
    const RateCase& c = GetParam();
    PtyAtRate pty(c.speed);
    ASSERT_TRUE(pty.ok());
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    std::string none = dir.file("no-such-device");
    dir.write("win/SYSTEM.INI", "[Devices]\nCOM1=" + pty.slave() + "\nCOM2=" + none +
                                    "\nCOM3=" + none + "\nCOM4=" + none + "\nLPT1=" + none +
                                    "\nLPT2=" + none + "\nLPT3=" + none + "\n");
    dir.write("win/LINEGLOW.INI",
              "[LineglowMonitor: Main]\nShow Logo at Startup=0\n"
              "[LineglowMonitor on COM1]\nStatus in Title=1\nNewOrientation=4\nLampLook=1\n");
    dir.write("run.scn", "at 800 snapshot " + dir.file("shot.png") + "\nat 900 end\n");
    auto result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"),
                               "--windir", dir.file("win"), "--progdir", dir.file("prog"), "1"});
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
