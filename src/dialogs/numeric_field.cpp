#include "dialogs/numeric_field.h"

#include <algorithm>
#include <limits>

namespace lg {

std::optional<std::int16_t> ParseFieldNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    if (pos == text.size()) return std::nullopt;
    // Held just past the 16-bit range, so that any number of digits stays in an int.
    constexpr int kBeyond = std::numeric_limits<std::int16_t>::max() + 2;
    int magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = std::min(magnitude * 10 + (c - '0'), kBeyond);
    }
    return static_cast<std::int16_t>(std::clamp<int>(negative ? -magnitude : magnitude,
                                                     std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

std::int16_t FieldNumber(std::string_view text) {
    return ParseFieldNumber(text).value_or(0);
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
    return static_cast<std::int16_t>(std::clamp<int>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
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
