#include "history/call_marks.h"

#include <algorithm>
#include <charconv>

#include "history/wall_clock.h"
#include "monitor/call_log.h"

namespace lg {

namespace {

constexpr std::size_t kTailBytes = 256 * 1024;

// Reads a number and what follows it must be `then` (or the end when then is 0).
bool Number(std::string_view& text, int& value, char then) {
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || next == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(next - text.data()));
    if (then == 0) return true;
    if (text.empty() || text.front() != then) return false;
    text.remove_prefix(1);
    return true;
}

std::string TailOf(Files& files, const std::string& path) {
    FileEnd end = files.ReadEnd(path, kTailBytes);
    std::string text = std::move(end.bytes);
    // A line cut by the start of the tail is no line.
    if (!end.whole) {
        const std::size_t end = text.find('\n');
        text.erase(0, end == std::string::npos ? text.size() : end + 1);
    }
    return text;
}

std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The time after `label` in line.
std::optional<std::int64_t> TimeAfter(std::string_view line, std::string_view label) {
    const std::size_t at = line.find(label);
    if (at == std::string_view::npos) return std::nullopt;
    return ParseLogTime(line.substr(at + label.size()));
}

// What follows "Dialed: " up to the next two blanks.
std::string DialedIn(std::string_view line) {
    constexpr std::string_view kLabel = "Dialed: ";
    const std::size_t at = line.find(kLabel);
    if (at == std::string_view::npos) return {};
    std::string_view rest = line.substr(at + kLabel.size());
    return std::string(rest.substr(0, rest.find("  ")));
}

}  // namespace

std::optional<std::int64_t> ParseLogTime(std::string_view text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!Number(text, month, '/') || !Number(text, day, '/') || !Number(text, year, ' ') ||
        !Number(text, hour, ':') || !Number(text, minute, ':') || !Number(text, second, 0)) {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0 || hour > 23 || minute > 59 ||
        second > 59 || hour < 0 || minute < 0 || second < 0) {
        return std::nullopt;
    }
    DateTime time;
    time.year = static_cast<std::int16_t>(year >= 100  ? 2000 + year
                                          : year >= 70 ? 1900 + year
                                                       : 2000 + year);
    time.month = static_cast<std::int16_t>(month);
    time.day = static_cast<std::int16_t>(day);
    time.hour = static_cast<std::int16_t>(hour);
    time.minute = static_cast<std::int16_t>(minute);
    time.second = static_cast<std::int16_t>(second);
    return WallMsOf(time);
}

std::vector<CallEvent> ReadCallLogs(Files& files, const std::string& ringLogPath,
                                    const std::string& connectionLogPath,
                                    std::int64_t sinceWallMs) {
    std::vector<CallEvent> events;
    const std::string rings = TailOf(files, ringLogPath);
    for (std::string_view line : LinesOf(rings)) {
        std::optional<std::int64_t> start = TimeAfter(line, "Call: ");
        if (!start || *start < sinceWallMs) continue;
        CallEvent event;
        event.kind = CallEvent::Kind::Ring;
        event.startWallMs = *start;
        if (const std::size_t at = line.find("Signals= "); at != std::string_view::npos) {
            std::string_view count = line.substr(at + 9);
            Number(count, event.rings, 0);
        }
        events.push_back(event);
    }
    const std::string connections = TailOf(files, connectionLogPath);
    const std::vector<std::string_view> lines = LinesOf(connections);
    std::size_t lastConnection = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("Connected: ") != std::string_view::npos) lastConnection = i;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        std::optional<std::int64_t> start = TimeAfter(line, "Connected: ");
        if (!start) continue;
        CallEvent event;
        event.kind = CallEvent::Kind::Connection;
        event.startWallMs = *start;
        event.endWallMs = TimeAfter(line, "Disconnected: ");
        event.dialed = DialedIn(line);
        // Only the last connection can still be on; an earlier one without its end, or one
        // that a later run finished as "End not seen", is a run that ended during the call, and
        // only its start is known.
        const bool endNotSeen = line.find(kEndNotSeen) != std::string_view::npos;
        if (!event.endWallMs && (i != lastConnection || endNotSeen)) {
            event.endWallMs = event.startWallMs;
        }
        if (event.endWallMs.value_or(sinceWallMs) < sinceWallMs) continue;
        events.push_back(event);
    }
    std::stable_sort(events.begin(), events.end(), [](const CallEvent& a, const CallEvent& b) {
        return a.startWallMs < b.startWallMs;
    });
    return events;
}

}  // namespace lg
