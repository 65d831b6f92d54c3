#include "app/command_line.h"

#include <cctype>

#include "monitor/monitor_state.h"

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
    for (std::size_t i = count; i-- > 0;) {
        if (!isWholeNumber(args[i])) continue;
        result.CommandLinePort =
            isPortNumber(args[i]) ? static_cast<std::int16_t>(std::stoi(args[i]))
                                  : kInvalidCommandLinePort;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (upper(args[i]) == "-AUTOCHECK") result.autoPortCheck = true;
    }
    return result;
}

}  // namespace lg
