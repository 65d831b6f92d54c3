// The lines the history keeps, as bits of one byte, in the order of the window's strips.
#pragma once

#include <array>
#include <cstdint>

namespace lg {

enum HistoryLineBit : std::uint8_t {
    kHistoryCts = 0x01,
    kHistoryDsr = 0x02,
    kHistoryDcd = 0x04,
    kHistoryRi = 0x08,
    kHistoryDtr = 0x10,
    kHistoryRts = 0x20,
};
constexpr std::uint8_t kHistoryAllLines = 0x3F;
// A sample of a port whose lines cannot be read (a pty, a server without port control): no line
// bit goes with it.
constexpr std::uint8_t kHistoryLinesUnknown = 0x80;

struct HistoryLine {
    std::uint8_t bit;
    const char* name;
};

constexpr std::array<HistoryLine, 6> kHistoryLines{{
    {kHistoryCts, "CTS"},
    {kHistoryDsr, "DSR"},
    {kHistoryDcd, "DCD"},
    {kHistoryRi, "RI"},
    {kHistoryDtr, "DTR"},
    {kHistoryRts, "RTS"},
}};

}  // namespace lg
