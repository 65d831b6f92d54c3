#include "history/history_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "history/history_lines.h"
#include "monitor/log_time.h"

namespace lg {

namespace {

constexpr std::int64_t kSecondMs = 1000;
constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kHourMs = 3'600'000;
constexpr int kMostTicks = 8;
constexpr double kSmallestRateTop = 10;

const HistoryZoom& ZoomOf(int zoom) {
    return kHistoryZooms[static_cast<std::size_t>(
        std::clamp(zoom, 0, static_cast<int>(kHistoryZooms.size()) - 1))];
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The picture ends with the second that holds now.
std::int64_t EndOf(const HistoryFrame& frame) {
    return (static_cast<std::int64_t>(frame.nowMs) / kSecondMs + 1) * kSecondMs;
}

// The slots of a stretch of time: seconds while they are fine enough, minutes beyond an hour.
void AddSlots(const LineHistory& history, HistoryColumn& column, std::int64_t unitMs) {
    const std::int64_t firstUnit = std::max<std::int64_t>(0, FloorDiv(column.fromMs, unitMs));
    const std::int64_t lastUnit = FloorDiv(column.toMs - 1, unitMs);
    double received = 0;
    double sent = 0;
    for (std::int64_t unit = firstUnit; unit <= lastUnit; ++unit) {
        const auto index = static_cast<std::uint64_t>(unit);
        const HistorySlot* slot =
            unitMs == kSecondMs ? history.second(index) : history.minute(index);
        if (!slot) continue;
        if ((slot->on | slot->off) != 0 || slot->unknown) {
            column.recorded = true;
            column.on |= slot->on;
            column.off |= slot->off;
            column.unknown |= slot->unknown;
        }
        const std::int64_t overlap =
            std::min(column.toMs, (unit + 1) * unitMs) - std::max(column.fromMs, unit * unitMs);
        const double share = static_cast<double>(overlap) / static_cast<double>(unitMs);
        received += slot->received * share;
        sent += slot->sent * share;
    }
    const double seconds = static_cast<double>(column.toMs - column.fromMs) / kSecondMs;
    column.receivedRate = received / seconds;
    column.sentRate = sent / seconds;
}

// The lines of a recorded column to the millisecond, where the kept changes reach back to it.
void ExactLines(const std::vector<LineChange>& changes, std::uint64_t changesFrom,
                HistoryColumn& column) {
    if (!column.recorded || column.fromMs < static_cast<std::int64_t>(changesFrom)) return;
    const auto from = static_cast<std::uint64_t>(column.fromMs);
    const auto to = static_cast<std::uint64_t>(column.toMs);
    auto after = std::upper_bound(changes.begin(), changes.end(), from,
                                  [](std::uint64_t ms, const LineChange& c) { return ms < c.ms; });
    if (after == changes.begin()) return;  // before the first change: the slots know better
    std::uint8_t on = 0;
    std::uint8_t off = 0;
    bool unknown = false;
    auto take = [&](std::uint8_t lines) {
        if (lines == kHistoryLinesUnknown) {
            unknown = true;
            return;
        }
        on |= lines;
        off |= static_cast<std::uint8_t>(~lines & kHistoryAllLines);
    };
    take(std::prev(after)->lines);
    for (; after != changes.end() && after->ms < to; ++after) take(after->lines);
    column.on = on;
    column.off = off;
    column.unknown = unknown;
}

HistoryLevel LevelOf(const HistoryColumn& column, std::uint8_t bit) {
    if (!column.recorded) return HistoryLevel::NoRecord;
    const bool on = column.on & bit;
    const bool off = column.off & bit;
    if (on && off) return HistoryLevel::Changed;
    if (!on && !off && column.unknown) return HistoryLevel::Unknown;
    return on ? HistoryLevel::On : HistoryLevel::Off;
}

// 1, 2 or 5 times a power of ten, at least value.
double NiceCeiling(double value) {
    if (value <= kSmallestRateTop) return kSmallestRateTop;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= value) return step * power;
    }
    return 10 * power;
}

constexpr std::int64_t kTickSteps[] = {
    kSecondMs, 2 * kSecondMs, 5 * kSecondMs, 10 * kSecondMs, 15 * kSecondMs, 30 * kSecondMs,
    kMinuteMs, 2 * kMinuteMs, 5 * kMinuteMs, 10 * kMinuteMs, 15 * kMinuteMs, 30 * kMinuteMs,
    kHourMs,   2 * kHourMs,   3 * kHourMs,   6 * kHourMs,
};

std::vector<HistoryTick> Ticks(const HistoryFrame& frame, std::int64_t start, std::int64_t span,
                               int columns) {
    std::int64_t step = kTickSteps[std::size(kTickSteps) - 1];
    for (std::int64_t candidate : kTickSteps) {
        if (span / candidate <= kMostTicks) {
            step = candidate;
            break;
        }
    }
    std::vector<HistoryTick> ticks;
    const std::int64_t startWall = frame.clock.wallOf(start);
    for (std::int64_t wall = (FloorDiv(startWall, step) + 1) * step; wall < startWall + span;
         wall += step) {
        const int column = static_cast<int>((wall - startWall) * columns / span);
        ticks.push_back({column, step < kMinuteMs ? ClockText(wall) : ClockTextMinutes(wall)});
    }
    return ticks;
}

// The column that holds a moment of the wall clock (outside 0 to columns - 1 when the moment
// lies outside the picture).
int ColumnOfWall(const HistoryFrame& frame, std::int64_t wallMs, std::int64_t start,
                 std::int64_t span, int columns) {
    const std::int64_t at = frame.clock.msOf(wallMs);
    return static_cast<int>(FloorDiv((at - start) * columns, span));
}

std::string RingLabel(const CallEvent& call) {
    return "Call, " + std::to_string(call.rings) + (call.rings == 1 ? " ring" : " rings");
}

std::string ConnectionLabel(const CallEvent& call) {
    return call.dialed.empty() || call.dialed == "Answering" ? "Connected"
                                                             : "Connected to " + call.dialed;
}

std::string MomentText(std::int64_t wallMs, bool withMs) {
    std::string text = ClockText(wallMs);
    if (withMs) {
        char ms[8];
        std::snprintf(ms, sizeof ms, ".%03d", static_cast<int>(((wallMs % 1000) + 1000) % 1000));
        text += ms;
    }
    return text;
}

}  // namespace

std::string RateText(double rate) {
    char text[32];
    if (rate < 1000) {
        std::snprintf(text, sizeof text, "%.0f", rate);
    } else if (rate < 1e6) {
        std::snprintf(text, sizeof text, rate < 1e4 ? "%.1f k" : "%.0f k", rate / 1e3);
    } else {
        std::snprintf(text, sizeof text, rate < 1e7 ? "%.1f M" : "%.0f M", rate / 1e6);
    }
    std::string result = text;
    const std::size_t dot = result.find(".0 ");
    if (dot != std::string::npos) result.erase(dot, 2);
    return result;
}

std::vector<HistoryColumn> HistoryColumns(const HistoryFrame& frame, int zoom, int columns) {
    std::vector<HistoryColumn> result;
    if (columns <= 0) return result;
    const auto span = static_cast<std::int64_t>(ZoomOf(zoom).spanMs);
    const std::int64_t end = EndOf(frame);
    const std::int64_t start = end - span;
    const std::int64_t unit = span <= kHourMs ? kSecondMs : kMinuteMs;
    const std::vector<LineChange> changes = frame.history.changes();
    const std::optional<std::uint64_t> first = frame.history.firstMs();
    result.resize(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        HistoryColumn& column = result[static_cast<std::size_t>(c)];
        column.fromMs = start + span * c / columns;
        column.toMs = start + span * (c + 1) / columns;
        if (column.toMs <= column.fromMs) column.toMs = column.fromMs + 1;
        if (!first || column.toMs <= static_cast<std::int64_t>(*first)) continue;
        AddSlots(frame.history, column, unit);
        ExactLines(changes, frame.history.changesFromMs(), column);
    }
    return result;
}

HistoryPicture BuildHistoryPicture(const HistoryFrame& frame, int zoom, int columns) {
    HistoryPicture picture;
    picture.title = frame.title;
    for (const HistoryZoom& z : kHistoryZooms) picture.zoomNames.emplace_back(z.name);
    picture.zoom = std::clamp(zoom, 0, static_cast<int>(kHistoryZooms.size()) - 1);
    picture.columns = std::max(columns, 0);
    picture.note = frame.note;
    picture.receivedName = "RD";
    picture.sentName = "TD";
    picture.rateUnit = "bytes/s";

    const std::vector<HistoryColumn> slices = HistoryColumns(frame, picture.zoom, picture.columns);
    for (const HistoryLine& line : kHistoryLines) {
        HistoryStrip strip;
        strip.name = line.name;
        for (const HistoryColumn& column : slices)
            strip.columns.push_back(LevelOf(column, line.bit));
        picture.strips.push_back(std::move(strip));
    }
    double top = 0;
    for (const HistoryColumn& column : slices) {
        picture.received.push_back(column.receivedRate);
        picture.sent.push_back(column.sentRate);
        top = std::max({top, column.receivedRate, column.sentRate});
    }
    picture.rateTop = NiceCeiling(top);
    picture.rateTopLabel = RateText(picture.rateTop);

    const auto span = static_cast<std::int64_t>(ZoomOf(picture.zoom).spanMs);
    const std::int64_t start = EndOf(frame) - span;
    if (picture.columns > 0) picture.ticks = Ticks(frame, start, span, picture.columns);
    const std::int64_t nowWall = frame.clock.wallOf(static_cast<std::int64_t>(frame.nowMs));
    for (const CallEvent& call : frame.calls) {
        HistoryMark mark;
        const int from = ColumnOfWall(frame, call.startWallMs, start, span, picture.columns);
        if (call.kind == CallEvent::Kind::Ring) {
            mark.kind = HistoryMark::Kind::Ring;
            mark.fromColumn = mark.toColumn = from;
            mark.label = RingLabel(call);
        } else {
            mark.kind = HistoryMark::Kind::Connection;
            mark.fromColumn = from;
            mark.toColumn =
                ColumnOfWall(frame, call.endWallMs.value_or(nowWall), start, span, picture.columns);
            mark.label = ConnectionLabel(call);
        }
        if (mark.toColumn < 0 || mark.fromColumn >= picture.columns) continue;
        mark.fromColumn = std::max(mark.fromColumn, 0);
        mark.toColumn = std::min(mark.toColumn, picture.columns - 1);
        picture.marks.push_back(std::move(mark));
    }
    return picture;
}

std::string DescribeHistoryColumn(const HistoryFrame& frame, int zoom, int columns, int column) {
    const std::vector<HistoryColumn> slices = HistoryColumns(frame, zoom, columns);
    if (column < 0 || column >= static_cast<int>(slices.size())) return {};
    const HistoryColumn& slice = slices[static_cast<std::size_t>(column)];
    const bool fine = slice.toMs - slice.fromMs < kSecondMs;
    const std::int64_t fromWall = frame.clock.wallOf(slice.fromMs);
    const std::int64_t toWall = frame.clock.wallOf(slice.toMs);
    std::string text = MomentText(fromWall, fine) + " to " + MomentText(toWall, fine) + "\n";
    if (!slice.recorded) {
        text += "nothing recorded";
    } else {
        std::string lines;
        for (const HistoryLine& line : kHistoryLines) {
            const HistoryLevel level = LevelOf(slice, line.bit);
            lines += lines.empty() ? "" : "  ";
            lines += std::string(line.name) + (level == HistoryLevel::On        ? " on"
                                               : level == HistoryLevel::Off     ? " off"
                                               : level == HistoryLevel::Unknown ? " unknown"
                                                                                : " on and off");
        }
        text += lines + "\nRD " + RateText(slice.receivedRate) + " bytes/s  TD " +
                RateText(slice.sentRate) + " bytes/s";
    }
    const std::int64_t nowWall = frame.clock.wallOf(static_cast<std::int64_t>(frame.nowMs));
    for (const CallEvent& call : frame.calls) {
        const std::int64_t startMs = frame.clock.msOf(call.startWallMs);
        const std::int64_t endMs = frame.clock.msOf(call.endWallMs.value_or(nowWall));
        if (call.kind == CallEvent::Kind::Ring) {
            if (startMs < slice.fromMs || startMs >= slice.toMs) continue;
            text += "\n" + RingLabel(call) + " at " + ClockText(call.startWallMs);
        } else {
            if (endMs < slice.fromMs || startMs >= slice.toMs) continue;
            const std::int64_t seconds =
                (call.endWallMs.value_or(nowWall) - call.startWallMs) / kSecondMs;
            std::string duration = FormatDuration(seconds);
            duration.erase(0, duration.find_first_not_of(' '));
            text += "\n" + ConnectionLabel(call) + " from " + ClockText(call.startWallMs) +
                    (call.endWallMs ? " to " + ClockText(*call.endWallMs) : " on") + " (" +
                    duration + ")";
        }
    }
    return text;
}

}  // namespace lg
