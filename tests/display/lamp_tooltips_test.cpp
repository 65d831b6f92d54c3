// The tooltips of the panel: over every lamp of every layout its label as the panel shows it,
// what it means and its state; the crossed-out lamps say why; elsewhere the whole caption. And
// the caption's few words for a port's condition, for a caption bar too narrow for the whole.
#include <gtest/gtest.h>

#include <string>

#include "display/layout_table.h"
#include "display_rig.h"

namespace lg {
namespace {

using test::DisplayRig;

// The middle of the lamp at (column, row) of a layout, in client coordinates.
Point LampPoint(int layoutCode, int column, int row) {
    const LayoutInfo& layout = *FindLayout(layoutCode);
    return Point{layout.grid.x0 + column * layout.grid.dx + 4,
                 layout.grid.y0 + row * layout.grid.dy + 3};
}

std::string Label(const std::string& tip) {
    return tip.substr(0, tip.find(" \u2014 "));
}

class LampToolTips : public ::testing::Test {
  protected:
    std::string at(int layout, int column, int row = 0) {
        rig.settings().NewOrientation = static_cast<std::int16_t>(layout);
        rig.Rebuild();
        return rig.display.ToolTipAt(LampPoint(layout, column, row));
    }
    DisplayRig rig;
};

TEST_F(LampToolTips, EveryLampIsNamedAsItsLayoutLabelsIt) {
    const std::pair<int, std::vector<std::string>> layouts[] = {
        {2, {"CTS", "RI", "DCD", "DSR", "TD", "RD"}},
        {3, {"CTS", "RI", "DCD", "DSR", "TD", "RD"}},
        {4, {"HS", "AA", "CD", "RD", "SD", "TR", "MR", "RS", "CS"}},
        {5, {"HS", "AA", "CD", "OH", "RD", "SD", "TR", "MR", "RS", "CS", "SYN", "ARQ"}},
    };
    for (const auto& [layout, labels] : layouts) {
        for (std::size_t column = 0; column < labels.size(); ++column) {
            EXPECT_EQ(Label(at(layout, static_cast<int>(column))), labels[column])
                << "layout " << layout << " column " << column;
        }
    }
    const char* square[2][3] = {{"CTS", "RI", "DCD"}, {"DSR", "TD", "RD"}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(Label(at(1, column, row)), square[row][column]);
    rig.state().PortNumber = 129;
    const char* firstOfEach[3] = {"D7", "BUSY", "D7"};
    const char* lastOfEach[3] = {"D0", "D0", "STB1"};
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(Label(at(6, column, 0)), firstOfEach[column]);
        EXPECT_EQ(Label(at(6, column, 7)), lastOfEach[column]);
    }
}

TEST_F(LampToolTips, SayWhatTheLampMeansAndItsState) {
    rig.shared.lamps.serial[kDCD] = true;
    rig.shared.lamps.serial[kARQ] = true;
    rig.driver.port(0).dcb.BaudRate = 14400;  // read at each paint of a modem layout
    EXPECT_EQ(at(3, 2), "DCD \u2014 carrier detect: on");
    EXPECT_EQ(at(3, 1), "RI \u2014 ring indicator: off");
    EXPECT_EQ(at(4, 2), "CD \u2014 carrier detect (DCD): on");
    EXPECT_EQ(at(4, 0), "HS \u2014 high speed, the port runs above 9600 bps: on");
    EXPECT_EQ(at(5, 3), "OH \u2014 off hook: the port cannot tell it; always crossed out");
    EXPECT_NE(at(5, 11).find("not watched, so crossed out"), std::string::npos)
        << "ARQ without a spy connect setting";
    rig.settings().SpyConnectInDisplay = 1;
    EXPECT_EQ(at(5, 11), "ARQ \u2014 error correction, from the modem's connect message: on");
    rig.state().portCondition = PortCondition::LinesUnknown;
    EXPECT_EQ(at(3, 2), "DCD \u2014 carrier detect: not known (the device cannot tell its lines)");
    EXPECT_EQ(at(3, 4), "TD \u2014 transmit data: off") << "traffic is known all the same";
    rig.state().portCondition = PortCondition::Ok;
    rig.state().PortNumber = 129;
    rig.shared.lamps.parallel[8 + 7] = true;  // status bit 7
    EXPECT_EQ(at(6, 1, 0), "BUSY \u2014 status bit 7, the printer's BUSY line inverted: on");
}

TEST_F(LampToolTips, ElsewhereTheWholeCaptionAndNoneOnTheIcon) {
    rig.settings().NewOrientation = 3;
    rig.state().portCondition = PortCondition::NotATty;
    rig.Rebuild();
    EXPECT_EQ(rig.display.ToolTipAt(Point{50, -8}), "COM 1  not a port") << "over the caption";
    EXPECT_EQ(rig.display.ToolTipAt(Point{100, 22}), "COM 1  not a port") << "beside the lamps";
    rig.settings().NewOrientation = -3;
    rig.Rebuild();
    EXPECT_EQ(rig.display.ToolTipAt(Point{10, 10}), "");
}

// The caption keeps its whole text; while it tells of a condition the window also gets the
// condition in a few words, for a caption bar too narrow for the whole text.
TEST_F(LampToolTips, TheCaptionHasTheConditionInAFewWordsToo) {
    const std::pair<PortCondition, const char*> cases[] = {
        {PortCondition::NotATty, "not a port"},
        {PortCondition::LinesUnknown, "lines ?"},
        {PortCondition::NoPermission, "no access"},
        {PortCondition::ServerDown, "no server"},
        {PortCondition::Ok, ""},
    };
    for (const auto& [condition, words] : cases) {
        SCOPED_TRACE(words);
        rig.state().portCondition = condition;
        rig.display.RefreshTitleText(rig.window);
        EXPECT_EQ(rig.mainWindow().shortText, words);
    }
    rig.state().portCondition = PortCondition::NotATty;
    rig.display.RefreshTitleText(rig.window);
    EXPECT_EQ(rig.windowing.GetWindowText(rig.window), "COM 1  not a port");
}

}  // namespace
}  // namespace lg
