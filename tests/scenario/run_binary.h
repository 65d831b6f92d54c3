// Runs the lineglow program as a user would, headless, and collects what it printed.
#pragma once

#include <string>
#include <vector>

namespace lg::test {

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
};

// withoutDisplay: no X or Wayland display and Qt's X11 platform chosen, so that the program
// fails if it starts anything of Qt's GUI.
ProgramResult RunLineglow(const std::vector<std::string>& args, bool withoutDisplay = false);

}  // namespace lg::test
