// Reading scenario files. The grammar is documented in docs/scenarios.md; every error is
// reported as "FILE:LINE: what is wrong" and nothing of a scenario with an error is kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scenario/scenario.h"

namespace lg {

struct ScenarioParseResult {
    std::optional<Scenario> scenario;
    std::string error;  // when there is no scenario
    bool ok() const { return scenario.has_value(); }
};

// fileName names the scenario in messages; relative snapshot files are taken from its folder.
ScenarioParseResult ParseScenario(std::string_view text, std::string_view fileName);
// A scenario file may be at most this long.
constexpr std::size_t kMaxScenarioBytes = 4 * 1024 * 1024;

// Reads and parses the file; a file that cannot be read, that is no regular file or that is
// longer than kMaxScenarioBytes is reported at line 0.
ScenarioParseResult LoadScenario(const std::string& path);

// For a run on the host machine: the error for the first action that needs the emulated PC.
std::optional<std::string> CheckScenarioForHost(const Scenario& scenario);

}  // namespace lg
