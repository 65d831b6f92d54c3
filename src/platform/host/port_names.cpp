#include "platform/host/port_names.h"

#include <cctype>

namespace lg::host {

namespace {
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}
}  // namespace

std::optional<PortId> ParsePortName(std::string_view name) {
    if (name.size() != 4 || !std::isdigit(static_cast<unsigned char>(name[3]))) return std::nullopt;
    int number = name[3] - '0';
    if (startsWithNoCase(name, "COM") && IsComPortNumber(number))
        return PortId{PortKind::Serial, number};
    if (startsWithNoCase(name, "LPT") && number >= 1 && number <= kLptPortCount)
        return PortId{PortKind::Parallel, number};
    return std::nullopt;
}

std::string PortName(PortId port) {
    return (port.kind == PortKind::Serial ? "COM" : "LPT") + std::to_string(port.number);
}

}  // namespace lg::host
