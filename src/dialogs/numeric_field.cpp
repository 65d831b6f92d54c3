#include "dialogs/numeric_field.h"

#include <algorithm>
#include <limits>

namespace lg {

std::int16_t FieldNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    if (pos == text.size()) return 0;
    std::uint32_t value = 0;  // modulo 2^16, so that the low 16 bits survive any length
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') return 0;
        value = (value * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFF;
    }
    if (negative) value = (0x10000 - value) & 0xFFFF;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

int SpinnerStep(UINT code) {
    switch (code) {
        case SB_LINEUP:
        case SB_PAGEUP:
        case SB_TOP:
            return 1;
        case SB_LINEDOWN:
        case SB_PAGEDOWN:
        case SB_BOTTOM:
            return -1;
        default:
            return 0;
    }
}

namespace {
std::int16_t ToInt16(int value) {
    return static_cast<std::int16_t>(std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}
}  // namespace

std::int16_t ChangedValue(std::string_view text, const FieldBounds& bounds) {
    int value = FieldNumber(text);
    if (bounds.lower) value = std::max(value, *bounds.lower);
    if (bounds.upper) value = std::min(value, *bounds.upper);
    return ToInt16(value);
}

std::int16_t SpunValue(std::string_view text, UINT code, const FieldBounds& bounds) {
    const int step = SpinnerStep(code);
    int value = FieldNumber(text) + step;
    if (step < 0 && bounds.lower) value = std::max(value, *bounds.lower);
    if (step > 0 && bounds.upper) value = std::min(value, *bounds.upper);
    return ToInt16(value);
}

}  // namespace lg
