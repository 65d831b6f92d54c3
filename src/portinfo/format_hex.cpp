#include "portinfo/format_hex.h"

namespace lg {

std::string FormatHex(std::uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits > 0 ? digits : 0), '0');
    for (auto i = text.size(); i-- > 0 && value != 0;) {
        text[i] = kDigits[value & 0xF];
        value >>= 4;
    }
    return text;
}

}  // namespace lg
