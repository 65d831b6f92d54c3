// The setup dialogs opened from the running program on the emulated PC: from the system menu and
// the right click, with the monitor going on while they are open and the window following what
// they changed.
#include <gtest/gtest.h>

#include "platform/core/window_geometry.h"
#include "sim_rig.h"
#include "support/ini_text.h"

namespace lg {
namespace {

using test::SimRig;

const std::string kIni = test::MainSection(1);

TEST(SetupDialogsRun, RightClickOpensSetupAndTheWindowTakesTheNewLayout) {
    SimRig rig;
    rig.writeIni(kIni);
    Rect before;
    Rect after;
    WindowSystem* ws = nullptr;
    rig.configure = [&](WindowSystem& windows) {
        ws = &windows;
        windows.scheduler().at(1000, [&] {
            before = ws->GetWindowRect(ws->mainWindow());
            ws->mouseRightPress(ws->mainWindow(), Point{before.left + 20, before.top + 30});
        });
        windows.scheduler().at(3000, [&] { after = ws->GetWindowRect(ws->mainWindow()); });
    };
    rig.run(
        "at 1500 click 205\n"  // Square
        "at 1500 text 224 \"0\"\n"
        "at 1600 ok\n"
        "at 4000 end\n");
    EXPECT_EQ(rig.linesStartingWith("Dialog"),
              (std::vector<std::string>{"Dialog: Lineglow - Setup & About",
                                        "Dialog closed: Lineglow - Setup & About"}));
    EXPECT_EQ(after.width(), 100);
    EXPECT_EQ(after.left, before.left) << "resized, not moved";
    EXPECT_NE(rig.ini().find("NewOrientation=1\n"), std::string::npos) << rig.ini();
    EXPECT_NE(rig.ini().find("Timer Interval=0\n"), std::string::npos);
}

TEST(SetupDialogsRun, TheMonitorGoesOnWhileADialogIsOpenAndItsChangesAreSaved) {
    SimRig rig;
    rig.writeIni(kIni +
                 "[LineglowMonitor on COM1]\n"
                 "Log RI=0\n");
    rig.run(
        "at 1000 menu 301\n"
        "at 1000 click 256\n"    // Loggings
        "at 1000 click 219\n"    // log the rings
        "at 2000 ring COM1 2\n"  // while the dialog is open
        "at 20000 ok\n"
        "at 20000 click 254\n"  // General Options
        "at 20000 click 258\n"  // automatic exit
        "at 20000 key F1\n"
        "at 20000 cancel\n"
        "at 20000 key F1\n"  // Setup & About has its hook back
        "at 20000 ok\n"
        "at 25000 end\n");
    EXPECT_NE(rig.ringLog().find("Signals= 2"), std::string::npos) << rig.ringLog();
    EXPECT_EQ(rig.linesStartingWith("Help:"),
              (std::vector<std::string>{"Help: lineglow.hlp 6", "Help: lineglow.hlp INDEX",
                                        "Help: lineglow.hlp QUIT"}));
    EXPECT_NE(rig.ini().find("Log RI=1\n"), std::string::npos);
    EXPECT_NE(rig.ini().find("CD Auto Exit=1\n"), std::string::npos);
}

TEST(SetupDialogsRun, ASecondSetupCommandWhileItIsOpenOpensNoSecondDialog) {
    SimRig rig;
    rig.writeIni(kIni);
    rig.run("at 1000 menu 301\nat 1100 menu 301\nat 1200 ok\nat 1300 ok\nat 2000 end\n");
    EXPECT_EQ(rig.linesStartingWith("Dialog"),
              (std::vector<std::string>{"Dialog: Lineglow - Setup & About",
                                        "Dialog closed: Lineglow - Setup & About"}));
}

TEST(SetupDialogsRun, EndingTheRunWithDialogsOpenClosesThemInOrder) {
    SimRig rig;
    rig.writeIni(kIni);
    const int result = rig.run(
        "at 1000 menu 301\n"
        "at 1000 click 255\n"  // Layouts & Sounds
        "at 1000 click 227\n"  // Select Sound
        "at 2000 end\n");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(rig.linesStartingWith("Dialog"),
              (std::vector<std::string>{
                  "Dialog: Lineglow - Setup & About", "Dialog: Layouts & Sounds",
                  "Dialog: Select a WAV-file for Ring Indication",
                  "Dialog closed: Select a WAV-file for Ring Indication",
                  "Dialog closed: Layouts & Sounds", "Dialog closed: Lineglow - Setup & About"}));
    EXPECT_FALSE(rig.mainWindowLeft);
    EXPECT_TRUE(rig.linesStartingWith("MessageBox").empty()) << "no timer trouble on the way out";
}

}  // namespace
}  // namespace lg
