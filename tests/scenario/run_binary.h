// Runs the lineglow program as a user would, headless, and collects what it printed.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lg::test {

struct ProgramResult {
    int status = -1;
    std::string out;
    std::string err;
    bool hung = false;  // it did not end within two minutes and was killed
};

// Environment changes for the program: a variable set to a value, or removed (nullopt).
using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Runs headless (QT_QPA_PLATFORM=offscreen) unless environment says otherwise.
ProgramResult RunLineglow(const std::vector<std::string>& args,
                          const Environment& environment = {});

}  // namespace lg::test
