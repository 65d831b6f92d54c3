// The lineglow command on the Linux machine, watching a pty as its COM1. Every port is mapped
// away from the machine's own devices.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "run_binary.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::RunLineglow;
using test::TempDir;

class Pty {
public:
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
            slave_ = ptsname(master_);
        }
    }
    ~Pty() {
        if (master_ >= 0) close(master_);
    }
    const std::string& slave() const { return slave_; }

private:
    int master_ = -1;
    std::string slave_;
};

TEST(HostMachine, WatchesAPtyAsCom1) {
    Pty pty;
    ASSERT_FALSE(pty.slave().empty());
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    std::string none = dir.file("no-such-device");
    dir.write("win/SYSTEM.INI", "[Devices]\nCOM1=" + pty.slave() + "\nCOM2=" + none +
                                    "\nCOM3=" + none + "\nCOM4=" + none + "\nLPT1=" + none +
                                    "\nLPT2=" + none + "\nLPT3=" + none + "\n");
    dir.write("win/LINEGLOW.INI", "[LineglowMonitor: Main]\nShow Logo at Startup=0\n");
    dir.write("run.scn", "at 1500 snapshot " + dir.file("shot.png") + "\nat 2000 end\n");
    auto result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"),
                               "--windir", dir.file("win"), "--progdir", dir.file("prog"),
                               "1"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Caption: COM 1 \n"), std::string::npos) << result.out;
    EXPECT_TRUE(dir.exists("shot.png"));
    std::string ini = dir.read("win/LINEGLOW.INI");
    EXPECT_NE(ini.find("Default Port=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[LineglowMonitor on COM1]"), std::string::npos);
}

TEST(HostMachine, AutocheckFindsOnlyThePty) {
    Pty pty;
    ASSERT_FALSE(pty.slave().empty());
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    std::string none = dir.file("no-such-device");
    dir.write("win/SYSTEM.INI", "[Devices]\nCOM1=" + none + "\nCOM2=" + pty.slave() +
                                    "\nCOM3=" + none + "\nCOM4=" + none + "\nLPT1=" + none +
                                    "\nLPT2=" + none + "\nLPT3=" + none + "\n");
    dir.write("win/LINEGLOW.INI", "[LineglowMonitor: Main]\nShow Logo at Startup=0\n");
    dir.write("run.scn", "at 1000 end\n");
    auto result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"),
                               "--windir", dir.file("win"), "--progdir", dir.file("prog"),
                               "-AUTOCHECK"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Caption: COM 2 \n"), std::string::npos) << result.out;
    EXPECT_NE(dir.read("win/LINEGLOW.INI").find("Default Port=2"), std::string::npos);
}

}  // namespace
}  // namespace lg
