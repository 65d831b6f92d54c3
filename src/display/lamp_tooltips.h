// What each lamp of the panel stands for, in the words of its tooltip: its label, what the line
// or bit means and its state, as "DCD — carrier detect: on". The modem layouts label the lines
// as a modem's front panel does (CD, MR, SD, TR, ...), and their lamps that the port cannot
// light (OH, SYN, ARQ while no connect message is watched) say why they are crossed out.
#pragma once

#include <string>

#include "display/layout_table.h"

namespace lg {

struct LampTipState {
    bool lit = false;
    bool lineUnknown = false;  // the port cannot tell this line (its lamp is crossed out)
    bool arqWatched = false;   // a spy connect setting is on, so ARQ follows the modem
};

std::string LampToolTip(const LampCell& cell, int layoutCode, const LampTipState& state);

}  // namespace lg
