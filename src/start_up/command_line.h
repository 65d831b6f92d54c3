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
    // The parameters that had no effect, in order: what is neither a port nor the switch, a
    // second port number (the first one counts), anything after the second parameter.
    std::vector<std::string> ignored;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The line that tells the user which parameters were ignored and which port is watched
// (watchedPort 0: none); empty when nothing was ignored.
std::string IgnoredParametersNote(const CommandLine& commandLine, std::int16_t watchedPort);

}  // namespace lg
