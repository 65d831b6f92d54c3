// A window without caption keeps its place: on screen while it runs, and in the settings file
// across runs and port switches.
#include <gtest/gtest.h>

#include "sim_rig.h"

namespace lg {
namespace {

using test::SimRig;

const char* const kMain = "[LineglowMonitor: Main]\nDefault Port=1\nShow Logo at Startup=0\n";

std::string WindowPositionY(const std::string& ini, const std::string& section) {
    std::size_t at = ini.find("[" + section + "]");
    if (at == std::string::npos) return "";
    std::size_t key = ini.find("Window Position Y=", at);
    if (key == std::string::npos) return "";
    std::size_t start = key + std::string("Window Position Y=").size();
    return ini.substr(start, ini.find_first_of("\r\n", start) - start);
}

TEST(CaptionLessWindow, StaysWhereItIsRunAfterRun) {
    SimRig rig;
    rig.writeIni(std::string(kMain) +
                 "[LineglowMonitor on COM1]\nNo Title Bar=1\nWindow Position X=200\n"
                 "Window Position Y=200\n");
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        rig.snapshotWindowRects.clear();
        rig.run("at 1000 snapshot shot.png\nat 1100 end\n");
        ASSERT_EQ(rig.snapshotWindowRects.count(rig.windir.file("shot.png")), 1u);
        // The panel sits where it would under a caption: the window's top is below the
        // remembered position by the caption's height.
        EXPECT_EQ(rig.snapshotWindowRects[rig.windir.file("shot.png")].top, 200 + 19);
        EXPECT_EQ(WindowPositionY(rig.ini(), "LineglowMonitor on COM1"), "200");
    }
}

TEST(CaptionLessWindow, KeepsItsPlaceAcrossPortSwitches) {
    SimRig rig;
    rig.writeIni(std::string(kMain) +
                 "[LineglowMonitor on COM1]\nNo Title Bar=1\nWindow Position Y=200\n"
                 "[LineglowMonitor on COM2]\nNo Title Bar=0\nWindow Position Y=300\n");
    rig.run(
        "at 1000 menu 102\n"
        "at 2000 snapshot com2.png\n"
        "at 3000 menu 101\n"
        "at 4000 snapshot com1.png\n"
        "at 5000 menu 102\n"
        "at 6000 menu 101\n"
        "at 7000 end\n");
    EXPECT_EQ(rig.snapshotWindowRects[rig.windir.file("com2.png")].top, 300);
    EXPECT_EQ(rig.snapshotWindowRects[rig.windir.file("com1.png")].top, 200 + 19);
    EXPECT_EQ(WindowPositionY(rig.ini(), "LineglowMonitor on COM1"), "200");
    EXPECT_EQ(WindowPositionY(rig.ini(), "LineglowMonitor on COM2"), "300");
}

}  // namespace
}  // namespace lg
