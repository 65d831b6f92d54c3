// A port on the network as the user writes it: rfc2217://HOST:PORT, where HOST is a name, an
// IPv4 address or an IPv6 address in brackets ([::1]) and PORT a TCP port number. The scheme is
// matched in any case; nothing may follow the port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lg::host::rfc2217 {

struct NetworkAddress {
    std::string host;  // without brackets
    std::uint16_t port = 0;
    // rfc2217://host:port as it is shown to the user.
    std::string text() const;
    friend bool operator==(const NetworkAddress&, const NetworkAddress&) = default;
};

// Whether the text is meant as a network port (it starts with the scheme).
bool IsNetworkAddress(std::string_view text);

struct NetworkAddressResult {
    std::optional<NetworkAddress> address;
    std::string error;  // for the user, naming the text, when there is no address
};
NetworkAddressResult ParseNetworkAddress(std::string_view text);

}  // namespace lg::host::rfc2217
