// Reading scenario files. The grammar is documented in docs/scenarios.md; every error is
// reported as "FILE:LINE: what is wrong" and nothing of a scenario with an error is kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sim/scenario.h"

namespace lg {

struct ScenarioParseResult {
    std::optional<Scenario> scenario;
    std::string error;  // when there is no scenario
    bool ok() const { return scenario.has_value(); }
};

// fileName names the scenario in messages; relative snapshot files are taken from its folder.
ScenarioParseResult ParseScenario(std::string_view text, std::string_view fileName);
// Reads and parses the file; a file that cannot be read is reported at line 0.
ScenarioParseResult LoadScenario(const std::string& path);

// For a run on the host machine: the error for the first action that needs the emulated PC.
std::optional<std::string> CheckScenarioForHost(const Scenario& scenario);

}  // namespace lg
