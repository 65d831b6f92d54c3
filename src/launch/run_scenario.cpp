// The scenario of a run, read and checked before the window system starts, so that a bad
// scenario is reported the same with or without a display.
#include "launch/launch.h"
#include "platform/scenario/demo_scenario.h"
#include "platform/scenario/scenario_parser.h"

namespace lg {

RunScenario LoadRunScenario(const PlatformOptions& options) {
    const bool emulated = options.machine == PlatformOptions::Machine::Sim;
    ScenarioParseResult parsed;
    if (emulated && options.demo) {
        parsed = ParseScenario(DemoScenarioText(), "demo");
    } else if (!options.scenarioFile.empty()) {
        parsed = LoadScenario(options.scenarioFile);
    } else if (emulated) {
        parsed = ParseScenario("", "none");
    } else {
        return {};
    }
    if (!parsed.ok()) return RunScenario{std::nullopt, parsed.error};
    if (!emulated) {
        if (auto error = CheckScenarioForHost(*parsed.scenario)) {
            return RunScenario{std::nullopt, *error};
        }
    }
    return RunScenario{std::move(parsed.scenario), {}};
}

}  // namespace lg
