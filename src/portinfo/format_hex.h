// Fixed-width hexadecimal text: I/O addresses (four digits) and the bytes of a version
// resource's translation entry (two digits).
#pragma once

#include <cstdint>
#include <string>

namespace lg {

// Exactly digits upper-case hexadecimal digits, with leading zeros; higher digits of value
// that do not fit are dropped. FormatHex(0x3F8, 4) is "03F8".
std::string FormatHex(std::uint32_t value, int digits);

}  // namespace lg
