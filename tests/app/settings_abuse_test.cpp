// Settings files with values no dialog would store: the program must neither crash nor hang,
// and must keep monitoring where the values allow it.
#include <gtest/gtest.h>

#include "sim_rig.h"
#include "support/ini_text.h"

namespace lg {
namespace {

using test::SimRig;

TEST(AbsurdSettings, ProgramRunsAndEnds) {
    const char* const sections[] = {
        "Timer Interval=32767\n",
        "Timer Interval=-5\n",
        "Timer Interval=2001\n",
        "DCD Interval=-1\nLog DCD=1\nRD/TD Speed Update=-3\nSPY Speed in Title=1\n",
        "AutoDelay=-1\nOnTop=2\nCD Auto Exit=1\nCD Auto Exit Delay=-100\n",
        "NewOrientation=99\n3D Display=7\n3D Icon=-4\nFont Size SPY=0\n",
        "NewOrientation=-5\nFont Size SPY=32767\nStatus in Display=1\n",
        "RISound=\x01\x02\x03\xff\nRIPlaySound=1\nBackgroundColor=$FFFFFFFFF\n",
    };
    for (const char* section : sections) {
        SCOPED_TRACE(section);
        SimRig rig;
        rig.writeIni(std::string("[LineglowMonitor: Main]\nDefault Port=1\n"
                                 "[LineglowMonitor on COM1]\n") +
                     section);
        rig.run(
            "at 1000 ring COM1 1\n"
            "at 8000 line COM1 dcd on\n"
            "at 12000 line COM1 dcd off\n"
            "at 20000 end\n");
        EXPECT_FALSE(rig.mainWindowLeft);
        EXPECT_FALSE(rig.linesStartingWith("Help: lineglow.hlp QUIT").empty());
    }
}

TEST(AbsurdSettings, IntervalAboveTwoThousandStillSamples) {
    for (const char* interval : {"2001", "32767"}) {
        SCOPED_TRACE(interval);
        SimRig rig;
        rig.writeIni(
            test::MainSection(1) +
            test::PortSection("COM1", std::string("Log DCD=1\nDCD Interval=1\nTimer Interval=") +
                                          interval + "\n"));
        rig.run(
            "at 100 line COM1 dcd on\n"
            "at 1500 line COM1 dcd off\n"
            "at 1600 end\n");
        EXPECT_NE(rig.connectionLog().find("Disconnected: "), std::string::npos);
    }
}

TEST(AbsurdSettings, IntervalZeroSamplesOnlyOnRequest) {
    SimRig rig;
    rig.writeIni(
        "[LineglowMonitor: Main]\nDefault Port=1\n[LineglowMonitor on COM1]\n"
        "Timer Interval=0\nLog DCD=1\nDCD Interval=1\n");
    rig.run(
        "at 1000 line COM1 dcd on\n"
        "at 5000 line COM1 dcd off\n"
        "at 9000 end\n");
    // Without samples the carrier was never seen.
    EXPECT_FALSE(rig.progdir.exists("LINEGLOW.DCD"));

    SimRig asked;
    asked.writeIni(rig.ini());
    asked.run(
        "at 1000 line COM1 dcd on\n"
        "at 1500 menu 300\n"
        "at 4000 menu 300\n"
        "at 5000 line COM1 dcd off\n"
        "at 6000 menu 300\n"
        "at 9000 end\n");
    EXPECT_NE(asked.connectionLog().find("Disconnected: "), std::string::npos);
}

TEST(ProgramCommands, EndOfSessionRunsTheCloseHandler) {
    SimRig rig;
    rig.run("at 1000 line COM1 dcd on\nat 2000 answer no\nat 2000 endsession\nat 3000 end\n",
            {"1"});
    auto asked = rig.linesStartingWith("MessageBox[Lineglow]: Still connected!");
    ASSERT_EQ(asked.size(), 2u);  // once for the end of the session, once for "end"
    EXPECT_NE(asked[0].find("-> No"), std::string::npos);
    EXPECT_NE(asked[1].find("-> Yes"), std::string::npos);
}

TEST(ProgramCommands, SwitchingPortsSavesTheOldAndLoadsTheNew) {
    SimRig rig;
    rig.writeIni(
        "[LineglowMonitor: Main]\nDefault Port=1\n"
        "[LineglowMonitor on COM2]\nNewOrientation=4\n");
    rig.run("at 1000 menu 102\nat 2000 menu 103\nat 3000 end\n");
    std::string ini = rig.ini();
    // COM3 is not there: the switch to it changes nothing.
    EXPECT_NE(ini.find("Default Port=2"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[LineglowMonitor on COM1]"), std::string::npos);
    EXPECT_EQ(rig.linesStartingWith("Caption: COM 2 ").size(), 1u);
    EXPECT_TRUE(rig.linesStartingWith("Caption: COM 3").empty());
}

}  // namespace
}  // namespace lg
