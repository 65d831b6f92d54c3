#include "platform/sim/line_settings.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/uart_registers.h"

namespace lg {

using namespace uart;

namespace {

struct ParityEntry {
    char letter;
    std::uint8_t lcrBits;
    std::uint8_t dcbCode;
};

constexpr ParityEntry kParities[] = {
    {'N', 0, NOPARITY},
    {'O', kLcrParityEnable, ODDPARITY},
    {'E', kLcrParityEnable | kLcrEvenParity, EVENPARITY},
    {'M', kLcrParityEnable | kLcrStickParity, MARKPARITY},
    {'S', kLcrParityEnable | kLcrEvenParity | kLcrStickParity, SPACEPARITY},
};
constexpr std::uint8_t kLcrParityMask = kLcrParityEnable | kLcrEvenParity | kLcrStickParity;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// A whole decimal number, or nothing.
bool ParseDecimal(std::string_view text, std::uint32_t& value) {
    if (text.empty() || text.size() > 9) return false;
    std::uint32_t result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + static_cast<std::uint32_t>(c - '0');
    }
    value = result;
    return true;
}

}  // namespace

LineSettings ParsePortsValue(std::string_view value) {
    LineSettings settings;
    std::string_view fields[4];
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = value.find(',');
        fields[i] = Trim(value.substr(0, comma));
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    std::uint32_t number = 0;
    if (ParseDecimal(fields[0], number) && number > 0) settings.baudRate = number;
    if (!fields[1].empty()) {
        const char letter =
            static_cast<char>(std::toupper(static_cast<unsigned char>(fields[1][0])));
        for (const auto& parity : kParities) {
            if (parity.letter == letter) settings.parity = letter;
        }
    }
    if (ParseDecimal(fields[2], number) && number >= 5 && number <= 8) {
        settings.dataBits = static_cast<int>(number);
    }
    if (fields[3] == "1") settings.stopBits = StopBitCount::One;
    if (fields[3] == "1.5") settings.stopBits = StopBitCount::OneAndHalf;
    if (fields[3] == "2") settings.stopBits = StopBitCount::Two;
    return settings;
}

std::uint16_t DivisorForRate(std::uint32_t baudRate) {
    if (baudRate == 0) return 0xFFFF;
    return static_cast<std::uint16_t>(
        std::clamp<std::uint32_t>(kUartClockRate / baudRate, 1, 0xFFFF));
}

std::uint8_t LineControlFor(const LineSettings& settings) {
    std::uint8_t lcr = static_cast<std::uint8_t>((settings.dataBits - 5) & kLcrWordLengthMask);
    if (settings.stopBits != StopBitCount::One) lcr |= kLcrStopBits;
    for (const auto& parity : kParities) {
        if (parity.letter == settings.parity) lcr |= parity.lcrBits;
    }
    return lcr;
}

DCB DcbFromRegisters(std::int16_t id, std::uint16_t divisor, std::uint8_t lineControl) {
    DCB dcb;
    dcb.Id = static_cast<std::uint8_t>(id);
    if (divisor != 0) {
        dcb.BaudRate = (kUartClockRate + divisor / 2) / divisor;
    }
    dcb.ByteSize = static_cast<std::uint8_t>(5 + (lineControl & kLcrWordLengthMask));
    dcb.Parity = NOPARITY;
    for (const auto& parity : kParities) {
        if (parity.lcrBits == (lineControl & kLcrParityMask)) dcb.Parity = parity.dcbCode;
    }
    // Without parity enabled the other parity bits mean nothing.
    if (!(lineControl & kLcrParityEnable)) dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    if (lineControl & kLcrStopBits) dcb.StopBits = dcb.ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
    return dcb;
}

}  // namespace lg
