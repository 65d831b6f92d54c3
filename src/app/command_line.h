// The program's own parameters: a port number (1-4, 129-131) and the switch "-AUTOCHECK", in
// either order; only the first two are looked at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lg {

struct CommandLine {
    std::int16_t CommandLinePort = -99;  // -99 none given, -89 not a valid port
    bool autoPortCheck = false;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace lg
