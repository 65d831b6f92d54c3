#include "settings/number_syntax.h"

namespace lg {

namespace {

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (!hex) return -1;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

NumberResult Failure(std::size_t index) {
    return {false, 0, static_cast<int>(index) + 1};
}

}  // namespace

NumberResult ConvertNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;

    // Decimal magnitudes up to 2^31 (for the negative limit) fit; hexadecimal ones take the
    // 32-bit pattern as it stands.
    const std::uint64_t decimalLimit = negative ? 0x80000000ull : 0x7FFFFFFFull;
    const std::size_t firstDigit = i;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], hex);
        if (digit < 0) return Failure(i);
        if (hex) {
            if (i - firstDigit == 8) return Failure(i);
            magnitude = magnitude * 16 + static_cast<std::uint64_t>(digit);
        } else {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(digit);
            if (magnitude > decimalLimit) return Failure(i);
        }
    }
    if (i == firstDigit) return Failure(i);

    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    return {true, static_cast<std::int32_t>(bits), 0};
}

}  // namespace lg
