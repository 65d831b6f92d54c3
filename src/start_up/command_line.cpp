#include "start_up/command_line.h"

#include <cctype>

#include "monitor/monitor_state.h"
#include "platform/port_numbers.h"

namespace lg {

namespace {

bool isWholeNumber(const std::string& text) {
    std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

bool isPortNumber(const std::string& text) {
    static const char* const kPorts[] = {"1", "2", "3", "4", "129", "130", "131"};
    std::string digits = text;
    if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
    while (digits.size() > 1 && digits[0] == '0') digits.erase(0, 1);
    for (const char* port : kPorts) {
        if (digits == port) return true;
    }
    return false;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    std::size_t count = args.size() < 2 ? args.size() : 2;
    // The second parameter first, so that with two numbers the first one wins.
    std::size_t portParameter = args.size();
    for (std::size_t i = count; i-- > 0;) {
        if (!isWholeNumber(args[i])) continue;
        result.CommandLinePort = isPortNumber(args[i])
                                     ? static_cast<std::int16_t>(std::stoi(args[i]))
                                     : kInvalidCommandLinePort;
        portParameter = i;
    }
    std::vector<bool> used(args.size(), false);
    if (result.CommandLinePort > 0) used[portParameter] = true;
    for (std::size_t i = 0; i < count; ++i) {
        if (upper(args[i]) == "-AUTOCHECK") {
            result.autoPortCheck = true;
            used[i] = true;
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!used[i]) result.ignored.push_back(args[i]);
    }
    return result;
}

std::string IgnoredParametersNote(const CommandLine& commandLine, std::int16_t watchedPort) {
    if (commandLine.ignored.empty()) return {};
    std::string note = "lineglow: ignored";
    for (std::size_t i = 0; i < commandLine.ignored.size(); ++i) {
        note += (i == 0 ? " \"" : ", \"") + commandLine.ignored[i] + "\"";
    }
    note +=
        " (the command line takes one port, 1-4 for COM1-COM4 or 129-131 for LPT1-LPT3, "
        "and -AUTOCHECK); ";
    if (watchedPort == 0) return note + "no port is watched: choose one in the system menu";
    std::string port = watchedPort > kLptNumberBase
                           ? "LPT" + std::to_string(watchedPort - kLptNumberBase)
                           : "COM" + std::to_string(watchedPort);
    return note + "watching " + port + (commandLine.CommandLinePort > 0 ? "" : " instead");
}

}  // namespace lg
