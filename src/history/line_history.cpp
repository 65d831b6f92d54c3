#include "history/line_history.h"

#include <algorithm>

#include "history/history_lines.h"

namespace lg {

namespace {
constexpr std::uint64_t kMsPerSecond = 1000;
constexpr std::uint64_t kSecondsPerMinute = 60;

std::uint32_t keyOf(std::uint64_t index) {
    return static_cast<std::uint32_t>(index + 1);
}
}  // namespace

LineHistory::LineHistory()
    : seconds_(kSecondSlots), minutes_(kMinuteSlots), changes_(kChangeSlots) {}

void LineHistory::Clear() {
    std::fill(seconds_.begin(), seconds_.end(), HistorySlot{});
    std::fill(minutes_.begin(), minutes_.end(), HistorySlot{});
    changeCount_ = 0;
    changesFrom_ = 0;
    first_.reset();
    last_ = 0;
    lines_ = 0;
    totals_.reset();
    totalsMs_ = 0;
}

HistorySlot& LineHistory::secondSlot(std::uint64_t second) {
    HistorySlot& slot = seconds_[second % kSecondSlots];
    if (slot.key != keyOf(second)) slot = HistorySlot{keyOf(second)};
    return slot;
}

HistorySlot& LineHistory::minuteSlot(std::uint64_t minute) {
    HistorySlot& slot = minutes_[minute % kMinuteSlots];
    if (slot.key != keyOf(minute)) slot = HistorySlot{keyOf(minute)};
    return slot;
}

const HistorySlot* LineHistory::second(std::uint64_t second) const {
    const HistorySlot& slot = seconds_[second % kSecondSlots];
    return first_ && slot.key == keyOf(second) ? &slot : nullptr;
}

const HistorySlot* LineHistory::minute(std::uint64_t minute) const {
    const HistorySlot& slot = minutes_[minute % kMinuteSlots];
    return first_ && slot.key == keyOf(minute) ? &slot : nullptr;
}

void LineHistory::markLines(std::uint64_t second, std::uint8_t lines) {
    const bool unknown = lines == kHistoryLinesUnknown;
    const auto off = static_cast<std::uint8_t>(~lines & kHistoryAllLines);
    for (HistorySlot* slot : {&secondSlot(second), &minuteSlot(second / kSecondsPerMinute)}) {
        if (unknown) {
            slot->unknown = true;
            continue;
        }
        slot->on |= lines;
        slot->off |= off;
    }
}

void LineHistory::addBytes(std::uint64_t second, std::uint64_t received, std::uint64_t sent) {
    // A second older than the rings hold would take the slot of a newer one.
    const std::uint64_t now = last_ / kMsPerSecond;
    if (second + kSecondSlots > now) {
        HistorySlot& slot = secondSlot(second);
        slot.received += received;
        slot.sent += sent;
    }
    if (second / kSecondsPerMinute + kMinuteSlots > now / kSecondsPerMinute) {
        HistorySlot& slot = minuteSlot(second / kSecondsPerMinute);
        slot.received += received;
        slot.sent += sent;
    }
}

void LineHistory::advanceTo(std::uint64_t ms) {
    const std::uint64_t from = last_ / kMsPerSecond;
    const std::uint64_t to = ms / kMsPerSecond;
    if (to == from || ms - last_ > kLongestHoldMs) return;
    for (std::uint64_t second = from + 1; second <= to; ++second) markLines(second, lines_);
}

void LineHistory::RecordLines(std::uint64_t ms, std::uint8_t lines) {
    lines = (lines & kHistoryLinesUnknown) ? kHistoryLinesUnknown : lines & kHistoryAllLines;
    const bool firstSample = !first_;
    if (firstSample) {
        first_ = ms;
        changesFrom_ = ms;
    } else {
        ms = std::max(ms, last_);
        advanceTo(ms);
    }
    last_ = ms;
    markLines(ms / kMsPerSecond, lines);
    if (!firstSample && lines == lines_) return;
    changes_[changeCount_ % kChangeSlots] = LineChange{ms, lines};
    ++changeCount_;
    if (changeCount_ > kChangeSlots) changesFrom_ = changes_[changeCount_ % kChangeSlots].ms;
    lines_ = lines;
}

void LineHistory::RecordTotals(std::uint64_t ms, const CommTotals& totals) {
    if (first_ && totals_ && totals_->epoch == totals.epoch && ms >= totalsMs_) {
        const std::uint32_t received = totals.received - totals_->received;
        const std::uint32_t sent = totals.sent - totals_->sent;
        // The bytes came in the seconds since the last counts; they go to those seconds evenly.
        const std::uint64_t to = ms / kMsPerSecond;
        std::uint64_t from = totalsMs_ / kMsPerSecond;
        if (to > from + kSecondSlots) from = to - kSecondSlots;
        const std::uint64_t count = std::max<std::uint64_t>(to - from, 1);
        for (std::uint64_t i = 0; i < count; ++i) {
            const bool lastOne = i + 1 == count;
            const auto share = [&](std::uint64_t bytes) {
                const std::uint64_t part = bytes / count;
                return lastOne ? bytes - part * (count - 1) : part;
            };
            addBytes(from + i, share(received), share(sent));
        }
    }
    totals_ = totals;
    totalsMs_ = ms;
}

std::vector<LineChange> LineHistory::changes() const {
    std::vector<LineChange> kept;
    const std::size_t count = std::min(changeCount_, kChangeSlots);
    kept.reserve(count);
    for (std::size_t i = changeCount_ - count; i < changeCount_; ++i) {
        kept.push_back(changes_[i % kChangeSlots]);
    }
    return kept;
}

}  // namespace lg
