// A true first start: no LINEGLOW.INI in the settings folder. On the Linux host machine it
// writes a starting profile (the panel as the README shows it); while no port is watched the
// caption says so and the panel's text lines say where the device is chosen; nothing is opened.
// A file of the user's is never written over, and the emulated PC starts as it always did.
#include <gtest/gtest.h>

#include "host_rig.h"
#include "monitor/monitor_state.h"
#include "platform/posix/profile_ini.h"
#include "settings/settings_file.h"
#include "sim_rig.h"
#include "support/node_watcher.h"
#include "support/pty_pair.h"

namespace lg {
namespace {

bool Drawn(const std::vector<std::string>& texts, const std::string& start) {
    for (const std::string& text : texts) {
        if (text.rfind(start, 0) == 0) return true;
    }
    return false;
}

PortSettings SettingsOf(const std::string& windir, std::int16_t port) {
    IniProfile profile(windir);
    PortSettings settings;
    LoadPortSettings(profile, windir + "/LINEGLOW.INI", port, kNoCommandLinePort, false, 1024, 768,
                     settings);
    return settings;
}

class FirstStart : public ::testing::Test {
  protected:
    FirstStart() {
        rig.sysfs.serialCorePort("ttyS0", {"4", "0x3F8", "4"}, "pnp0/00:01", "pnp", "serial",
                                 false);
        rig.sysfs.deviceNode("ttyS0", com1.slaveName());
    }
    test::PtyPair com1;
    test::HostRig rig;
};

TEST_F(FirstStart, WritesTheStartingProfileAndSaysHowToChooseTheDevice) {
    ASSERT_TRUE(com1.ok());
    test::NodeWatcher watcher(com1.slaveName(), rig.locks.path(), "LCK..ttyS0");
    ASSERT_TRUE(watcher.ok() && watcher.watchesNode());
    EXPECT_EQ(rig.run("at 4000 end\n"), 0);
    watcher.finish();
    EXPECT_EQ(watcher.opens(), 0) << "no port is watched yet, and none is tested";
    EXPECT_TRUE(rig.linesStartingWith("MessageBox").empty()) << "nothing waits for an answer";
    EXPECT_EQ(rig.linesStartingWith("Caption: "), (std::vector<std::string>{"Caption: no port"}));
    EXPECT_TRUE(Drawn(rig.drawnTexts, "No port watched yet   "));
    EXPECT_TRUE(Drawn(rig.drawnTexts, "Menu box: Device...   "));
    for (std::int16_t port = 1; port <= 4; ++port) {
        SCOPED_TRACE(port);
        const PortSettings settings = SettingsOf(rig.windir.path(), port);
        EXPECT_EQ(settings.NewOrientation, 5);
        EXPECT_EQ(settings.StatusInTitle, 1);
        EXPECT_EQ(settings.SpyConnectInDisplay, 1);
        EXPECT_EQ(settings.SpySpeedInDisplay, 1);
        EXPECT_EQ(settings.SpyConnectInTitle, 0) << "nothing else changes";
        EXPECT_EQ(settings.TimerInterval, 2);
    }
}

TEST_F(FirstStart, TheNextStartIsNoFirstStart) {
    ASSERT_TRUE(com1.ok());
    EXPECT_EQ(rig.run("at 1000 end\n"), 0);
    test::HostRig next;
    next.sysfs.deviceNode("ttyS0", com1.slaveName());
    const std::string written = rig.windir.read("LINEGLOW.INI");
    next.windir.write("LINEGLOW.INI", written);
    EXPECT_EQ(next.run("at 1000 end\n"), 0);
    EXPECT_EQ(next.linesStartingWith("Caption: "), (std::vector<std::string>{"Caption: no port"}))
        << "said whenever no port is watched";
    EXPECT_TRUE(Drawn(next.drawnTexts, "No port watched yet   "));
    EXPECT_EQ(next.windir.read("LINEGLOW.INI"), written);
}

TEST_F(FirstStart, TheDeviceChosenShowsThePanelOfTheStartingProfile) {
    ASSERT_TRUE(com1.ok());
    EXPECT_EQ(rig.run("at 1000 menu 302\nat 1000 select 103 \"ttyS0  UART 16550A at I/O port "
                      "0x3F8, IRQ 4\"\nat 1000 ok\nat 2000 end\n"),
              0);
    const auto captions = rig.linesStartingWith("Caption: ");
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), "Caption: no port");
    EXPECT_EQ(captions.back(), "Caption: COM 1  lines unknown") << "a pty cannot tell its lines";
    EXPECT_FALSE(Drawn(rig.drawnTexts.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{rig.drawnTexts.back()},
                       "Menu box"))
        << "the panel's lines are the port's once it is watched";
    const std::string ini = rig.windir.read("LINEGLOW.INI");
    EXPECT_NE(ini.find("Default Port=1"), std::string::npos) << ini;
    EXPECT_EQ(SettingsOf(rig.windir.path(), 1).NewOrientation, 5);
}

// -AUTOCHECK keeps the settings of no port for the port it finds: a first start's too.
TEST_F(FirstStart, ThePortTheCheckFindsKeepsTheStartingProfile) {
    ASSERT_TRUE(com1.ok());
    EXPECT_EQ(rig.run("at 1000 end\n", {"-AUTOCHECK"}), 0);
    EXPECT_EQ(rig.linesStartingWith("Caption: ").front(), "Caption: COM 1  8N1 38400");
    const PortSettings settings = SettingsOf(rig.windir.path(), 1);
    EXPECT_EQ(settings.NewOrientation, 5);
    EXPECT_EQ(settings.StatusInTitle, 1);
    EXPECT_EQ(settings.SpySpeedInDisplay, 1);
}

TEST_F(FirstStart, AUsersFileIsNeverWrittenOver) {
    ASSERT_TRUE(com1.ok());
    const std::string users = "[LineglowMonitor on COM2]\nNewOrientation=2\n";
    rig.windir.write("LINEGLOW.INI", users);
    EXPECT_EQ(rig.run("at 1000 end\n"), 0);
    const std::string ini = rig.windir.read("LINEGLOW.INI");
    EXPECT_EQ(ini.rfind(users, 0), 0u) << ini;
    EXPECT_EQ(ini.find("Status in Title"), std::string::npos) << ini;
    EXPECT_EQ(SettingsOf(rig.windir.path(), 1).NewOrientation, 3);
}

TEST(FirstStartOnTheEmulatedPc, StartsAsTheProgramAlwaysDid) {
    test::SimRig rig;
    rig.run("at 1000 end\n");
    EXPECT_EQ(rig.linesStartingWith("Caption: "), (std::vector<std::string>{"Caption: COM 0 "}));
    EXPECT_EQ(rig.ini().find("Status in Title"), std::string::npos) << rig.ini();
}

}  // namespace
}  // namespace lg
