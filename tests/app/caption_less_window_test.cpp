// A window without caption keeps its place: on screen while it runs, and in the settings file
// across runs and port switches.
#include <gtest/gtest.h>

#include "sim_rig.h"
#include "support/ini_text.h"

namespace lg {
namespace {

using test::SimRig;

const std::string kMain = test::MainSection(1);

// The value of key in section of an INI text; empty when it is not there.
std::string Value(const std::string& ini, const std::string& section, const std::string& key) {
    std::size_t at = ini.find("[" + section + "]");
    if (at == std::string::npos) return "";
    std::size_t found = ini.find(key + "=", at);
    if (found == std::string::npos) return "";
    std::size_t start = found + key.size() + 1;
    return ini.substr(start, ini.find_first_of("\r\n", start) - start);
}

std::string WindowPositionY(const std::string& ini, const std::string& section) {
    return Value(ini, section, "Window Position Y");
}

TEST(CaptionLessWindow, StaysWhereItIsRunAfterRun) {
    // Any value but 0 hides the caption; it is written back as 1.
    for (const char* noTitleBar : {"1", "2", "-1", "-3", "32767"}) {
        SCOPED_TRACE(noTitleBar);
        SimRig rig;
        rig.writeIni(kMain + test::PortSection("COM1",
                                               "Window Position X=200\nWindow Position Y=200\n"
                                               "No Title Bar=" +
                                                   std::string(noTitleBar) + "\n"));
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(run);
            rig.snapshotWindowRects.clear();
            rig.run("at 1000 snapshot shot.png\nat 1100 end\n");
            ASSERT_EQ(rig.snapshotWindowRects.count(rig.windir.file("shot.png")), 1u);
            // The panel sits where it would under a caption: the window's top is below the
            // remembered position by the caption's height.
            EXPECT_EQ(rig.snapshotWindowRects[rig.windir.file("shot.png")].top, 200 + 19);
            EXPECT_EQ(WindowPositionY(rig.ini(), "LineglowMonitor on COM1"), "200");
            EXPECT_EQ(Value(rig.ini(), "LineglowMonitor on COM1", "No Title Bar"), "1");
        }
    }
}

TEST(CaptionLessWindow, KeepsItsPlaceAcrossPortSwitches) {
    SimRig rig;
    rig.writeIni(kMain + test::PortSection("COM1", "No Title Bar=1\nWindow Position Y=200\n") +
                 test::PortSection("COM2", "No Title Bar=0\nWindow Position Y=300\n"));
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
