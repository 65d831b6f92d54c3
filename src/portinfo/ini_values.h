// The values the summary takes from SYSTEM.INI [386Enh] and WIN.INI [ports], as they are
// written there: a FIFO switch in any of its spellings, and a [ports] entry such as
// "9600,n,8,1,x".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lg {

// Upper case; "TRUE", "YES", "ON" give "1", "FALSE", "NO", "OFF" give "0", the default "99" of
// an absent key gives " -"; any other value stays as upper-cased.
std::string NormaliseFifoValue(std::string_view value);

struct PortsEntry {
    std::string baud;
    std::string parity;  // its first character upper-cased
    std::string dataBits;
    std::string stopBits;
};

// Split at the commas: baud, parity, data bits, stop bits; text after a fourth comma (the
// handshake) is ignored, fields the value does not reach are empty and each field keeps at most
// 19 characters. A value without a comma gives no fields.
std::optional<PortsEntry> ParsePortsEntry(std::string_view value);

}  // namespace lg
