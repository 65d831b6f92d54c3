#include "portinfo/ini_values.h"

#include <array>

namespace lg {

namespace {

constexpr std::size_t kPortsFieldLength = 19;

struct FifoSpelling {
    std::string_view written;
    std::string_view shown;
};

constexpr FifoSpelling kFifoSpellings[] = {
    {"TRUE", "1"}, {"YES", "1"}, {"ON", "1"},  {"FALSE", "0"},
    {"NO", "0"},   {"OFF", "0"}, {"99", " -"},
};

std::string upperCase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

}  // namespace

std::string NormaliseFifoValue(std::string_view value) {
    const std::string upper = upperCase(value);
    for (const FifoSpelling& spelling : kFifoSpellings) {
        if (upper == spelling.written) return std::string(spelling.shown);
    }
    return upper;
}

std::optional<PortsEntry> ParsePortsEntry(std::string_view value) {
    if (value.find(',') == std::string_view::npos) return std::nullopt;
    std::array<std::string, 4> fields;
    std::string_view rest = value;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t comma = rest.find(',');
        fields[i] = std::string(rest.substr(0, comma).substr(0, kPortsFieldLength));
        if (comma == std::string_view::npos) break;
        rest = rest.substr(comma + 1);
    }
    if (!fields[1].empty()) fields[1][0] = upperCase(fields[1].substr(0, 1))[0];
    return PortsEntry{fields[0], fields[1], fields[2], fields[3]};
}

}  // namespace lg
