// The calls of the call logs as the history window marks them: the rings of LINEGLOW.RI and the
// connections of LINEGLOW.DCD, with their local times as WallMsOf gives them. Only the end of
// each log is read, enough for a day of a busy line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace lg {

struct CallEvent {
    enum class Kind { Ring, Connection };
    Kind kind = Kind::Ring;
    std::int64_t startWallMs = 0;
    std::optional<std::int64_t> endWallMs;  // a connection that has ended
    int rings = 0;                          // a ring: the signals counted
    std::string dialed;                     // a connection: the number dialled, or "Answering"
};

// "5/1/24 10:00:03" as the logs write it (two-digit years from 70 are 19xx, the others 20xx;
// three digits count from 2000).
std::optional<std::int64_t> ParseLogTime(std::string_view text);

// The calls of both logs that end at or after sinceWallMs (a connection without an end is
// still on), in the order of their start. A log that cannot be read has none.
std::vector<CallEvent> ReadCallLogs(Files& files, const std::string& ringLogPath,
                                    const std::string& connectionLogPath, std::int64_t sinceWallMs);

}  // namespace lg
