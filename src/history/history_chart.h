// What the history window shows for a zoom and a width: one column per pixel, each a slice of
// the time up to now, with the level of every line in it, the byte rates, the calls that fall
// into it and the time axis; and the words for the column under the pointer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "history/call_marks.h"
#include "history/line_history.h"
#include "history/wall_clock.h"
#include "platform/history.h"

namespace lg {

struct HistoryZoom {
    const char* name;
    std::uint64_t spanMs;
};

constexpr std::array<HistoryZoom, 4> kHistoryZooms{{
    {"1 min", 60'000},
    {"10 min", 600'000},
    {"1 h", 3'600'000},
    {"24 h", 86'400'000},
}};
constexpr int kDefaultHistoryZoom = 2;  // 1 h

// Everything a picture is made from.
struct HistoryFrame {
    const LineHistory& history;
    WallClockMap clock;
    std::uint64_t nowMs = 0;       // the picture ends with the second that holds it
    std::vector<CallEvent> calls;  // from the call logs
    std::string title;
    std::string note;
};

// What one column holds.
struct HistoryColumn {
    std::int64_t fromMs = 0;  // on the timeline; may lie before its start
    std::int64_t toMs = 0;
    bool recorded = false;
    std::uint8_t on = 0;  // lines seen on, and off, within it
    std::uint8_t off = 0;
    bool unknown = false;     // samples within it could not read the lines
    double receivedRate = 0;  // bytes per second
    double sentRate = 0;
};

// The columns of a zoom (an index into kHistoryZooms, clamped) that is `columns` wide.
std::vector<HistoryColumn> HistoryColumns(const HistoryFrame& frame, int zoom, int columns);

HistoryPicture BuildHistoryPicture(const HistoryFrame& frame, int zoom, int columns);
std::string DescribeHistoryColumn(const HistoryFrame& frame, int zoom, int columns, int column);

// "500", "2 k", "1.5 M": a rate in few characters.
std::string RateText(double bytesPerSecond);

}  // namespace lg
