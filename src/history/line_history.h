// The watched port's recent past, kept in rings of fixed size whatever the port does: one slot
// per second for the last hour and one per minute for the last 24 hours (the lines that were on
// and off during it, the bytes received and sent), and the last line changes to the
// millisecond. About 375 KiB in all, allocated once; a sample costs a few comparisons. The byte
// counts of a slot are 64 bits wide: a minute of a fast port is more than 2^32 bytes.
//
// Times are milliseconds on the monitor's timeline (TickTimeline). Lines are HistoryLineBit bits.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/comm.h"

namespace lg {

struct HistorySlot {
    std::uint32_t key = 0;  // the second (or minute) of the timeline this slot holds, plus one
    std::uint8_t on = 0;    // the lines seen on during it
    std::uint8_t off = 0;   // the lines seen off during it
    bool unknown = false;   // samples during it could not read the lines
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
};

struct LineChange {
    std::uint64_t ms = 0;
    std::uint8_t lines = 0;  // from then on; kHistoryLinesUnknown while they cannot be read
};

class LineHistory {
  public:
    static constexpr std::size_t kSecondSlots = 3600;
    static constexpr std::size_t kMinuteSlots = 1440;
    static constexpr std::size_t kChangeSlots = 16384;
    // A pause between samples longer than this leaves the seconds in between unrecorded (the
    // sampling was off) rather than held at the last lines.
    static constexpr std::uint64_t kLongestHoldMs = 3000;

    LineHistory();

    // The lines at a moment (kHistoryLinesUnknown: they could not be read); moments come in
    // order.
    void RecordLines(std::uint64_t ms, std::uint8_t lines);
    // The port's byte counts at a moment: what they grew by since the last counts of the same
    // epoch is spread over the seconds in between.
    void RecordTotals(std::uint64_t ms, const CommTotals& totals);
    // Everything goes (another port is watched).
    void Clear();

    // When the first sample was recorded and the last; nothing before the first.
    std::optional<std::uint64_t> firstMs() const { return first_; }
    std::uint64_t lastMs() const { return last_; }
    // The slot of a second or minute of the timeline; nullptr when it is not held (too old, or
    // nothing was recorded then).
    const HistorySlot* second(std::uint64_t second) const;
    const HistorySlot* minute(std::uint64_t minute) const;
    // The line changes kept, oldest first, and from when on they tell every change: changes
    // before that were dropped to make room.
    std::vector<LineChange> changes() const;
    std::uint64_t changesFromMs() const { return changesFrom_; }
    // The lines as last recorded (kHistoryLinesUnknown while they could not be read).
    std::uint8_t lines() const { return lines_; }

    // The bytes the rings take, for the benchmark's record.
    static constexpr std::size_t Footprint() {
        return (kSecondSlots + kMinuteSlots) * sizeof(HistorySlot) +
               kChangeSlots * sizeof(LineChange);
    }

  private:
    HistorySlot& secondSlot(std::uint64_t second);
    HistorySlot& minuteSlot(std::uint64_t minute);
    // The slots from the last recorded second up to `second`: held at the last lines when the
    // pause was short.
    void advanceTo(std::uint64_t ms);
    void markLines(std::uint64_t second, std::uint8_t lines);
    void addBytes(std::uint64_t second, std::uint64_t received, std::uint64_t sent);

    std::vector<HistorySlot> seconds_;
    std::vector<HistorySlot> minutes_;
    std::vector<LineChange> changes_;
    std::size_t changeCount_ = 0;  // all changes ever recorded; the ring holds the last ones
    std::uint64_t changesFrom_ = 0;
    std::optional<std::uint64_t> first_;
    std::uint64_t last_ = 0;
    std::uint8_t lines_ = 0;
    std::optional<CommTotals> totals_;
    std::uint64_t totalsMs_ = 0;
};

}  // namespace lg
