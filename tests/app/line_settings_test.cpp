// The line settings of the watched port as the caption and the high-speed lamp show them: the
// port probes, the port switch and GetCommState share one device control block, and what the
// probe read stays shown while no program holds the port.
#include <gtest/gtest.h>

#include "sim_rig.h"
#include "support/ini_text.h"

namespace lg {
namespace {

using test::SimRig;

constexpr COLORREF kLitColour = 0x0000FF;   // LightColorOn of a fresh section
constexpr COLORREF kDarkColour = 0x828282;  // LightColorOff

// The middle of the high-speed lamp (layout 4, column 0; round 12 x 12 lamps from (3, 2)).
COLORREF HighSpeedLampColour(const Image& panel) {
    return panel.get(3 + 6, 2 + 7);
}

std::string Ini(const std::string& com1, const std::string& com2 = "") {
    return test::MainSection(1) + test::PortSection("COM1", "Status in Title=1\n" + com1) +
           test::PortSection("COM2", "Status in Title=1\n" + com2);
}

TEST(LineSettings, CaptionShowsWhatThePortProbeReadAtStart) {
    SimRig rig;
    rig.windir.write("WIN.INI", "[ports]\nCOM1:=19200,e,7,2,x\n");
    rig.writeIni(Ini(""));
    rig.run("at 2000 end\n");
    ASSERT_FALSE(rig.linesStartingWith("Caption: ").empty());
    EXPECT_EQ(rig.linesStartingWith("Caption: ").front(), "Caption: COM 1  7E2 19200");
    EXPECT_TRUE(rig.linesStartingWith("Caption: COM 1  0N1").empty());
}

TEST(LineSettings, HighSpeedLampFollowsTheProbedRate) {
    struct Case {
        const char* rate;
        COLORREF lamp;
    };
    for (const Case& c : {Case{"19200", kLitColour}, Case{"9600", kDarkColour}}) {
        SCOPED_TRACE(c.rate);
        SimRig rig;
        rig.windir.write("WIN.INI", std::string("[ports]\nCOM1:=") + c.rate + ",n,8,1,x\n");
        rig.writeIni(Ini("NewOrientation=4\nLampLook=1\n"));
        rig.run("at 2000 snapshot panel.png\nat 2100 end\n");
        const Image* panel = rig.snapshot("panel.png");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(HighSpeedLampColour(*panel), c.lamp);
    }
}

TEST(LineSettings, PortSwitchShowsTheNewPortsSettings) {
    SimRig rig;
    rig.windir.write("WIN.INI", "[ports]\nCOM1:=19200,n,8,1,x\nCOM2:=2400,e,7,1,x\n");
    rig.writeIni(Ini("NewOrientation=4\nLampLook=1\n", "NewOrientation=4\nLampLook=1\n"));
    rig.run(
        "at 1000 snapshot com1.png\n"
        "at 1500 menu 102\n"
        "at 3000 snapshot com2.png\n"
        "at 3100 end\n");
    auto captions = rig.linesStartingWith("Caption: ");
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), "Caption: COM 1  8N1 19200");
    EXPECT_EQ(captions.back(), "Caption: COM 2  7E1 2400");
    ASSERT_NE(rig.snapshot("com1.png"), nullptr);
    ASSERT_NE(rig.snapshot("com2.png"), nullptr);
    EXPECT_EQ(HighSpeedLampColour(*rig.snapshot("com1.png")), kLitColour);
    EXPECT_EQ(HighSpeedLampColour(*rig.snapshot("com2.png")), kDarkColour);
}

// Another program holds the port switched to: its test gets no handle, and the caption shows the
// settings read through the port's device number, not those of the port watched before (which
// the samples never replaced while their rate matched the one shown before the switch).
TEST(LineSettings, APortHeldByAnotherProgramShowsItsOwnSettings) {
    SimRig rig;
    rig.windir.write("WIN.INI", "[ports]\nCOM1:=19200,e,7,2,x\nCOM2:=9600,n,8,1,x\n");
    rig.writeIni(Ini(""));
    rig.run("at 0 program open COM1\nat 1000 menu 102\nat 1500 menu 101\nat 2500 end\n");
    EXPECT_EQ(rig.linesStartingWith("Caption: "),
              (std::vector<std::string>{"Caption: COM 1  7E2 19200", "Caption: COM 2  8N1 9600",
                                        "Caption: COM 1  7E2 19200"}));
}

}  // namespace
}  // namespace lg
