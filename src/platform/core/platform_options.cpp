#include "platform/core/platform_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace lg {

namespace {

using Options = PlatformOptions;

// Each handler stores a value and returns an error text, empty when the value is good.
using Handler = std::string (*)(Options&, const std::string& value);

struct OptionSpec {
    std::string_view name;       // without the leading "--"
    std::string_view valueName;  // empty: a switch without a value
    std::string_view help;
    Handler apply;
};

std::string SetMachine(Options& o, const std::string& value) {
    if (value == "host") {
        o.machine = Options::Machine::Host;
    } else if (value == "sim") {
        o.machine = Options::Machine::Sim;
    } else {
        return "--machine must be \"host\" or \"sim\", not \"" + value + "\"";
    }
    o.machineGiven = true;
    return {};
}

std::string SetSimSpeed(Options& o, const std::string& value) {
    if (value == "max") {
        o.simSpeed = 0;
        return {};
    }
    double speed = 0;
    const char* end = value.data() + value.size();
    const auto [stop, ec] = std::from_chars(value.data(), end, speed);
    if (ec != std::errc() || stop != end || !(speed >= kSlowestSimSpeed) ||
        !(speed <= kFastestSimSpeed)) {
        return "--sim-speed needs a number from 0.001 to 1000000 or \"max\", not \"" + value + "\"";
    }
    o.simSpeed = speed;
    return {};
}

constexpr OptionSpec kOptions[] = {
    {"windir", "DIR", "settings folder (default $XDG_CONFIG_HOME/lineglow)",
     [](Options& o, const std::string& v) {
         o.windir = v;
         return std::string();
     }},
    {"progdir", "DIR", "call logs, lineglow.wav (default $XDG_DATA_HOME/lineglow)",
     [](Options& o, const std::string& v) {
         o.progdir = v;
         return std::string();
     }},
    {"machine", "host|sim", "host: this computer's ports; sim: the emulated PC", SetMachine},
    {"scenario", "FILE", "run the emulated PC through a scenario file",
     [](Options& o, const std::string& v) {
         o.scenarioFile = v;
         return std::string();
     }},
    {"sim-speed", "N|max", "N times real time, or as fast as possible (max)", SetSimSpeed},
    {"demo", "", "show a demonstration call on the emulated PC",
     [](Options& o, const std::string&) {
         o.demo = true;
         return std::string();
     }},
    {"mute", "", "the demo plays no sounds (scenario runs never play them)",
     [](Options& o, const std::string&) {
         o.mute = true;
         return std::string();
     }},
    {"direct-io", "", "host: real port I/O, not the register view (needs root)",
     [](Options& o, const std::string&) {
         o.directIo = true;
         return std::string();
     }},
    {"modem-pty", "",
     "host: the watched port (COM1 unless given) on a new pty, with the emulated modem",
     [](Options& o, const std::string&) {
         o.modemPty = true;
         return std::string();
     }},
    {"summary", "", "print the Comm Port Summary and exit (no display needed)",
     [](Options& o, const std::string&) {
         o.summary = true;
         return std::string();
     }},
    {"help", "", "show this help and exit",
     [](Options& o, const std::string&) {
         o.help = true;
         return std::string();
     }},
    {"version", "", "show the version and exit",
     [](Options& o, const std::string&) {
         o.version = true;
         return std::string();
     }},
};

const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& spec : kOptions) {
        if (spec.name == name) return &spec;
    }
    return nullptr;
}

}  // namespace

PlatformOptions ParsePlatformOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size() && options.error.empty(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            options.programArgs.push_back(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string_view name = std::string_view(arg).substr(2, equals - 2);
        const OptionSpec* spec = FindOption(name);
        if (spec == nullptr) {
            options.error = "unknown option \"" + std::string(arg.substr(0, equals)) + "\"";
            break;
        }
        std::string value;
        if (spec->valueName.empty()) {
            if (equals != std::string::npos) {
                options.error = "--" + std::string(spec->name) + " takes no value";
                break;
            }
        } else if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        }
        if (!spec->valueName.empty() && value.empty()) {
            options.error = "--" + std::string(spec->name) + " needs a value (" +
                            std::string(spec->valueName) + ")";
            break;
        }
        options.error = spec->apply(options, value);
    }
    if (options.modemPty && options.error.empty()) {
        // The modem on a pty serves real programs on this computer.
        if ((options.machineGiven && options.machine == Options::Machine::Sim) || options.demo) {
            options.error =
                "--modem-pty runs on the host machine (not with --machine sim or --demo)";
        }
        options.machine = Options::Machine::Host;
        options.machineGiven = true;
    }
    if (!options.machineGiven && (options.demo || !options.scenarioFile.empty())) {
        options.machine = Options::Machine::Sim;
    }
    return options;
}

namespace {

constexpr std::size_t kUsageColumns = 79;  // a terminal of 80 columns shows every line whole
constexpr std::size_t kHelpColumn = 23;    // where the descriptions of the options begin

// The words of text after lead, broken into lines of at most kUsageColumns; the lines after the
// first begin with indent blanks.
std::string Wrapped(std::string lead, std::string_view text, std::size_t indent) {
    std::string out;
    std::string line = std::move(lead);
    bool lineHasWords = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        if (lineHasWords && line.size() + 1 + word.size() > kUsageColumns) {
            out += line + "\n";
            line.assign(indent, ' ');
            lineHasWords = false;
        }
        if (lineHasWords) line += ' ';
        line += word;
        lineHasWords = true;
    }
    return out + line + "\n";
}

}  // namespace

std::string UsageText() {
    std::string text = "Usage: lineglow [OPTION]... [PORT] [DEVICE] [-AUTOCHECK]\n";
    const std::pair<std::string_view, std::string_view> parameters[] = {
        {"PORT", "1-4 for COM1-COM4, 129-131 for LPT1-LPT3"},
        {"DEVICE",
         "a device such as /dev/ttyUSB0, or a serial port on the network as "
         "rfc2217://HOST:PORT, watched as PORT if given, else as the port SYSTEM.INI maps to it, "
         "else as COM1 (LPT1 for /dev/parportN)"},
        {"-AUTOCHECK", "probe the ports at start and offer only those present"},
    };
    auto entry = [&text](std::string left, std::string_view help) {
        left.resize(std::max(left.size() + 1, kHelpColumn), ' ');
        text += Wrapped(std::move(left), help, kHelpColumn);
    };
    for (const auto& [name, help] : parameters) entry("  " + std::string(name), help);
    for (const OptionSpec& spec : kOptions) {
        std::string left = "  --" + std::string(spec.name);
        if (!spec.valueName.empty()) left += " " + std::string(spec.valueName);
        entry(std::move(left), spec.help);
    }
    text += Wrapped({},
                    "To let Lineglow see what another program says on the port, start that "
                    "program through lineglow-spy, for example:",
                    0);
    text += "  lineglow-spy minicom -D /dev/ttyUSB0\n";
    return text;
}

}  // namespace lg
