#include "history/history_csv.h"

#include <algorithm>

#include "history/history_lines.h"

namespace lg {

namespace {

constexpr std::uint64_t kSecondMs = 1000;
constexpr std::uint64_t kSecondsPerMinute = 60;
constexpr std::uint64_t kDaySeconds = 86'400;

const char* LevelText(const HistorySlot& slot, std::uint8_t bit) {
    const bool on = slot.on & bit;
    const bool off = slot.off & bit;
    if (on && off) return "changed";
    if (!on && !off && slot.unknown) return "unknown";
    return on ? "on" : "off";
}

// The calls that began or ended within [fromWall, toWall).
std::string CallsIn(const HistoryFrame& frame, std::int64_t fromWall, std::int64_t toWall) {
    std::string text;
    auto add = [&](const std::string& what) { text += (text.empty() ? "" : "; ") + what; };
    auto within = [&](std::int64_t wall) { return wall >= fromWall && wall < toWall; };
    for (const CallEvent& call : frame.calls) {
        if (call.kind == CallEvent::Kind::Ring) {
            if (within(call.startWallMs)) {
                add("call (" + std::to_string(call.rings) +
                    (call.rings == 1 ? " ring)" : " rings)"));
            }
            continue;
        }
        if (within(call.startWallMs)) {
            const bool number = !call.dialed.empty() && call.dialed != "Answering";
            add(number ? "connected to " + call.dialed : std::string("connected"));
        }
        if (call.endWallMs && within(*call.endWallMs)) add("disconnected");
    }
    return text;
}

void Row(std::string& out, const HistoryFrame& frame, std::uint64_t startMs, std::uint64_t lengthS,
         const HistorySlot& slot) {
    const bool lines = (slot.on | slot.off) != 0 || slot.unknown;
    if (!lines && slot.received == 0 && slot.sent == 0) return;
    const std::int64_t wall = frame.clock.wallOf(static_cast<std::int64_t>(startMs));
    out += DateClockText(wall) + "," + std::to_string(lengthS);
    for (const HistoryLine& line : kHistoryLines) {
        out += ",";
        if (lines) out += LevelText(slot, line.bit);
    }
    out += "," + std::to_string(slot.received) + "," + std::to_string(slot.sent) + ",";
    out += CallsIn(frame, wall, wall + static_cast<std::int64_t>(lengthS * kSecondMs)) + "\n";
}

}  // namespace

std::string HistoryCsvText(const HistoryFrame& frame) {
    std::string out = "time,seconds";
    for (const HistoryLine& line : kHistoryLines) out += std::string(",") + line.name;
    out += ",RD bytes,TD bytes,calls\n";
    const LineHistory& history = frame.history;
    if (!history.firstMs()) return out;
    const std::uint64_t now = frame.nowMs / kSecondMs;
    const std::uint64_t first = *history.firstMs() / kSecondMs;
    const std::uint64_t oldest = std::max(
        first, now + 1 > LineHistory::kSecondSlots ? now + 1 - LineHistory::kSecondSlots : 0);
    const std::uint64_t dayAgo = std::max(first, now + 1 > kDaySeconds ? now + 1 - kDaySeconds : 0);
    // Minutes that lie wholly before the seconds still kept.
    for (std::uint64_t minute = dayAgo / kSecondsPerMinute;
         (minute + 1) * kSecondsPerMinute <= oldest; ++minute) {
        if (const HistorySlot* slot = history.minute(minute)) {
            Row(out, frame, minute * kSecondsPerMinute * kSecondMs, kSecondsPerMinute, *slot);
        }
    }
    for (std::uint64_t second = oldest; second <= now; ++second) {
        if (const HistorySlot* slot = history.second(second)) {
            Row(out, frame, second * kSecondMs, 1, *slot);
        }
    }
    return out;
}

std::string WriteHistoryCsv(Files& files, const std::string& path, const HistoryFrame& frame) {
    const std::string error = files.WriteWhole(path, HistoryCsvText(frame));
    if (error.empty()) return {};
    return "cannot write " + path + ": " + error;
}

}  // namespace lg
