// The lineglow command on the Linux machine, watching a pty as its COM1. Every port is mapped
// away from the machine's own devices.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_binary.h"
#include "support/ini_text.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::DevicesSection;
using test::PtyPair;
using test::PtySlave;
using test::RunLineglow;
using test::TempDir;

TEST(HostMachine, WatchesAPtyAsCom1) {
    PtyPair pty(PtySlave::NotHeld);
    ASSERT_TRUE(pty.ok());
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    std::string none = dir.file("no-such-device");
    dir.write("win/SYSTEM.INI", DevicesSection(none).map("COM1", pty.slaveName()).text());
    dir.write("win/LINEGLOW.INI", test::MainSection());
    dir.write("run.scn", "at 1500 snapshot " + dir.file("shot.png") + "\nat 2000 end\n");
    auto result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                               dir.file("win"), "--progdir", dir.file("prog"), "1"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Caption: COM 1 \n"), std::string::npos) << result.out;
    EXPECT_TRUE(dir.exists("shot.png"));
    std::string ini = dir.read("win/LINEGLOW.INI");
    EXPECT_NE(ini.find("Default Port=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[LineglowMonitor on COM1]"), std::string::npos);
}

TEST(HostMachine, AutocheckFindsOnlyThePty) {
    PtyPair pty(PtySlave::NotHeld);
    ASSERT_TRUE(pty.ok());
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    std::string none = dir.file("no-such-device");
    dir.write("win/SYSTEM.INI", DevicesSection(none).map("COM2", pty.slaveName()).text());
    dir.write("win/LINEGLOW.INI", test::MainSection());
    dir.write("run.scn", "at 1000 end\n");
    auto result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                               dir.file("win"), "--progdir", dir.file("prog"), "-AUTOCHECK"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Caption: COM 2 \n"), std::string::npos) << result.out;
    EXPECT_NE(dir.read("win/LINEGLOW.INI").find("Default Port=2"), std::string::npos);
}

}  // namespace
}  // namespace lg
