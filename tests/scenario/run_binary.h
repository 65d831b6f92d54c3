// Runs the lineglow program as a user would, headless, and collects what it printed.
#pragma once

#include <string>
#include <vector>

namespace lg::test {

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
    bool hung = false;  // it did not end within two minutes and was killed
};

ProgramResult RunLineglow(const std::vector<std::string>& args);

}  // namespace lg::test
