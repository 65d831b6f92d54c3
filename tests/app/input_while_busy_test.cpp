// The user's input while the program is busy inside a call: with Modem Init at Startup on and
// nothing on COM2's cable, set-up waits 3 s for the modem's answer without reading its messages.
// What the user does meanwhile through the window system waits in the queue and takes effect
// once set-up has ended (its start-up sound is its last step), as on a real desktop.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim_rig.h"

namespace lg::test {
namespace {

struct BusyCase {
    const char* name;
    const char* scenario;  // actions during the wait
    const char* effect;    // the transcript line the action leads to
};

const BusyCase kCases[] = {
    {"end", "at 1500 end\n", "Help: lineglow.hlp QUIT"},
    {"close", "at 1500 close\nat 8000 end\n", "Help: lineglow.hlp QUIT"},
    {"menu", "at 1500 menu 301\nat 1500 cancel\nat 8000 end\n", "Dialog: Lineglow - Setup & About"},
    {"dialog", "at 1500 menu 301\nat 1500 click 254\nat 8000 end\n", "Dialog: General Options"},
};

class InputWhileBusy : public ::testing::TestWithParam<BusyCase> {};

TEST_P(InputWhileBusy, WaitsUntilTheProgramReadsItsMessagesAgain) {
    SimRig rig;
    rig.writeIni(
        "[LineglowMonitor: Main]\nShow Logo at Startup=1\n\n[LineglowMonitor on "
        "COM2]\nInitModem=1\n");
    rig.progdir.write("lineglow.wav", "RIFF");
    rig.run(GetParam().scenario, {"2"});

    const std::vector<std::string>& lines = rig.lines();
    auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const auto setUpEnded = at("Sound: " + rig.progdir.file("lineglow.wav"));
    const auto effect = at(GetParam().effect);
    ASSERT_LT(setUpEnded, static_cast<long>(lines.size())) << "set-up ran to its end";
    ASSERT_LT(effect, static_cast<long>(lines.size())) << GetParam().effect;
    EXPECT_GT(effect, setUpEnded);
    EXPECT_TRUE(rig.linesStartingWith("MessageBox[").empty())
        << rig.linesStartingWith("MessageBox[").front();
    EXPECT_NE(rig.ini().find("Default Port=2"), std::string::npos) << "closed in order";
}

INSTANTIATE_TEST_SUITE_P(DuringTheInitStringsWait, InputWhileBusy, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg::test
