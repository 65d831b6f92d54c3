#include "platform/host/network/rfc2217/network_address.h"

#include <cctype>

namespace lg::host::rfc2217 {

namespace {

constexpr std::string_view kScheme = "rfc2217://";
constexpr std::size_t kMaxHostLength = 253;

bool hostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool ipv6Character(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

}  // namespace

std::string NetworkAddress::text() const {
    const bool ipv6 = host.find(':') != std::string::npos;
    return std::string(kScheme) + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool IsNetworkAddress(std::string_view text) {
    if (text.size() < kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != kScheme[i]) return false;
    }
    return true;
}

NetworkAddressResult ParseNetworkAddress(std::string_view text) {
    const std::string shown(text);
    const std::string form = "; write rfc2217://HOST:PORT";
    if (!IsNetworkAddress(text)) return {std::nullopt, shown + " is no network port" + form};
    std::string_view rest = text.substr(kScheme.size());

    NetworkAddress address;
    std::string_view portText;
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos) {
            return {std::nullopt, shown + ": the IPv6 address has no closing ]" + form};
        }
        address.host = std::string(rest.substr(1, close - 1));
        for (char c : address.host) {
            if (!ipv6Character(c)) {
                return {std::nullopt, shown + ": [" + address.host + "] is no IPv6 address"};
            }
        }
        rest = rest.substr(close + 1);
        if (rest.empty() || rest.front() != ':') {
            return {std::nullopt, shown + " names no port" + form};
        }
        portText = rest.substr(1);
    } else {
        const std::size_t colon = rest.rfind(':');
        if (colon == std::string_view::npos) return {std::nullopt, shown + " names no port" + form};
        address.host = std::string(rest.substr(0, colon));
        portText = rest.substr(colon + 1);
        for (char c : address.host) {
            if (!hostCharacter(c)) {
                return {std::nullopt, shown + ": \"" + address.host + "\" is no host name" + form};
            }
        }
    }
    if (address.host.empty() || address.host.size() > kMaxHostLength) {
        return {std::nullopt, shown + " names no host" + form};
    }
    if (portText.empty() || portText.size() > 5) {
        return {std::nullopt, shown + ": the port must be a number from 1 to 65535"};
    }
    std::uint32_t port = 0;
    for (char c : portText) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return {std::nullopt, shown + ": the port must be a number from 1 to 65535"};
        }
        port = port * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (port == 0 || port > 65535) {
        return {std::nullopt, shown + ": the port must be a number from 1 to 65535"};
    }
    address.port = static_cast<std::uint16_t>(port);
    return {address, {}};
}

}  // namespace lg::host::rfc2217
