// The platform's own command-line options. They are taken out of the command line wherever they
// stand; what is left belongs to the program (a port number, "-AUTOCHECK").
#pragma once

#include <string>
#include <vector>

namespace lg {

// The --sim-speed factors accepted (besides "max").
constexpr double kSlowestSimSpeed = 0.001;
constexpr double kFastestSimSpeed = 1e6;

struct PlatformOptions {
    enum class Machine { Host, Sim };

    std::string windir;   // empty: not given (the caller uses DefaultWindowsDirectory)
    std::string progdir;  // empty: not given (the caller uses DefaultProgramDirectory)
    Machine machine = Machine::Host;
    bool machineGiven = false;  // --machine was on the command line
    std::string scenarioFile;
    double simSpeed = 1.0;  // 0 runs the emulated PC as fast as it can go
    bool demo = false;
    bool mute = false;  // the demo plays no sounds
    bool directIo = false;
    bool modemPty = false;  // host: the watched port on a new pty with the emulated modem
    bool summary = false;   // print the Comm Port Summary and exit
    std::vector<std::string> programArgs;
    // One line, without the program's name in front; the caller prints it and exits with 2.
    std::string error;
    bool help = false;
    bool version = false;
};

// argv without the program name. --scenario and --demo choose the emulated PC unless --machine
// says otherwise. Both "--opt VALUE" and "--opt=VALUE" are accepted.
PlatformOptions ParsePlatformOptions(const std::vector<std::string>& args);

// The option list for --help.
std::string UsageText();

}  // namespace lg
