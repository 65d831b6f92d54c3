// Line settings of a COM port: the WIN.INI [ports] entry that sets them when a port is opened
// ("9600,n,8,1,x"), and their translation to and from the UART's divisor latch and line control
// register.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/comm.h"

namespace lg {

enum class StopBitCount { One, OneAndHalf, Two };

struct LineSettings {
    std::uint32_t baudRate = 9600;
    char parity = 'N';  // N, O, E, M or S
    int dataBits = 8;   // 5-8
    StopBitCount stopBits = StopBitCount::One;
    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// Fields: rate, parity, data bits, stop bits (text after a fourth comma, the handshake, is not
// used). A field that is missing or not understood keeps its value of 9600,n,8,1.
LineSettings ParsePortsValue(std::string_view value);

// 115200 / rate, kept within 1-65535.
std::uint16_t DivisorForRate(std::uint32_t baudRate);
std::uint8_t LineControlFor(const LineSettings& settings);

// BaudRate is 115200 / divisor rounded, 0 for divisor 0.
DCB DcbFromRegisters(std::int16_t id, std::uint16_t divisor, std::uint8_t lineControl);

}  // namespace lg
