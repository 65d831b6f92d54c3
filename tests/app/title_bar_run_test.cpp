// The title-bar mode on the emulated PC: another program's window on the emulated desktop gets
// the lamp strip and the connect time in its caption while the scenario drives the modem.
#include <gtest/gtest.h>

#include "sim_rig.h"
#include "support/ini_text.h"

namespace lg {
namespace {

using test::SimRig;

constexpr COLORREF kActiveCaption = RGB(0, 0, 128);
constexpr COLORREF kRaisedEdge = RGB(255, 255, 255);
// A 500-pixel sizable window: the 94-pixel strip ends 38 + 4 pixels before its right edge.
constexpr int kStripLeft = 500 - 94 - 38 - 4;
constexpr int kStripTop = 4;

std::string Ini(const std::string& comSettings) {
    return test::MainSection(1) + test::PortSection("COM1", "Negotiation Delay=0\n" + comSettings);
}

bool StripAt(const Image& window) {
    return window.get(kStripLeft, kStripTop) == kRaisedEdge &&
           window.get(kStripLeft - 1, kStripTop) == kActiveCaption;
}

TEST(TitleBarRun, StripInTheTerminalsCaptionUntilTheProgramEnds) {
    SimRig rig;
    rig.writeIni(Ini("Title=1\n"));
    rig.run(
        "at 500 window term open 100 100 500 300 \"Terminal\"\n"
        "at 1000 window term snapshot shown.png\n"
        "at 1100 window lineglow activate\n"
        "at 1500 window term snapshot own-window-active.png\n"
        "at 1600 window term activate\n"
        "at 2000 window term minimize\n"
        "at 2500 window term restore\n"
        "at 3000 window term snapshot restored.png\n"
        "at 3500 end\n");
    ASSERT_EQ(rig.windowSnapshots.size(), 3u);
    EXPECT_TRUE(StripAt(rig.windowSnapshots["shown.png"]));
    EXPECT_FALSE(StripAt(rig.windowSnapshots["own-window-active.png"]));
    EXPECT_TRUE(StripAt(rig.windowSnapshots["restored.png"]));
    // The close handler has the caption drawn afresh, without the lamps.
    EXPECT_FALSE(StripAt(rig.windowsAtEnd["term"]));
    EXPECT_EQ(rig.windowsAtEnd["term"].get(kStripLeft, kStripTop), kActiveCaption);
}

TEST(TitleBarRun, DialogGetsNothingItsOwnerGetsTheStrip) {
    SimRig rig;
    rig.writeIni(Ini("Title=1\n"));
    rig.run(
        "at 500 window editor open 0 0 300 200 dialog \"Find\"\n"
        "at 1000 window editor snapshot lone-dialog.png\n"
        "at 1100 window editor close\n"
        "at 1200 window term open 100 100 500 300\n"
        "at 1300 window dialog open 150 150 200 100 dialog owner term\n"
        "at 2000 window term snapshot owner.png\n"
        "at 2500 end\n");
    const Image& dialog = rig.windowSnapshots["lone-dialog.png"];
    for (int x = 1; x < 299; ++x) ASSERT_NE(dialog.get(x, 1), kRaisedEdge) << x;
    // The owner's caption is inactive while its dialog has the focus.
    const Image& owner = rig.windowSnapshots["owner.png"];
    EXPECT_EQ(owner.get(kStripLeft, kStripTop), kRaisedEdge);
}

TEST(TitleBarRun, AutoSenseStripAndConnectTimeGoWithTheCarrier) {
    SimRig rig;
    rig.writeIni(Ini("Title=2\nDisplay connect time=1\n"));
    rig.run(
        "at 500 window term open 100 100 500 300\n"
        "at 1000 window term snapshot no-carrier.png\n"
        "at 2000 line COM1 dcd on\n"
        "at 63500 window term snapshot connected.png\n"
        "at 64000 line COM1 dcd off\n"
        "at 65000 window term snapshot carrier-lost.png\n"
        "at 66000 end\n");
    EXPECT_FALSE(StripAt(rig.windowSnapshots["no-carrier.png"]));
    const Image& connected = rig.windowSnapshots["connected.png"];
    EXPECT_TRUE(StripAt(connected));
    // "0:01:01 " in the caption font ends where the strip begins: text pixels left of it.
    bool textSeen = false;
    for (int x = kStripLeft - 60; x < kStripLeft; ++x) {
        for (int y = kStripTop; y < kStripTop + 18; ++y) {
            if (connected.get(x, y) == RGB(255, 255, 255)) textSeen = true;
        }
    }
    EXPECT_TRUE(textSeen);
    const Image& lost = rig.windowSnapshots["carrier-lost.png"];
    for (int x = 5; x < 495; ++x) ASSERT_EQ(lost.get(x, kStripTop + 8), kActiveCaption) << x;
}

}  // namespace
}  // namespace lg
