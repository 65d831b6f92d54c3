// The scenario parser under libFuzzer: any bytes give a scenario or one error line, the error
// names the file and carries no control byte that could forge a line or drive the terminal,
// and a scenario's actions stand in time order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/scenario/scenario_parser.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lg::ScenarioParseResult result = lg::ParseScenario(text, "f.scn");
    if (!result.ok()) {
        Require(result.error.rfind("f.scn:", 0) == 0);
        Require(result.error.size() < 400);
        for (unsigned char c : result.error) Require(c >= 0x20 && c != 0x7F);
        return 0;
    }
    const lg::Scenario& scenario = *result.scenario;
    for (std::size_t i = 1; i < scenario.actions.size(); ++i) {
        Require(scenario.actions[i - 1].at <= scenario.actions[i].at);
        Require(scenario.actions[i - 1].line < scenario.actions[i].line);
    }
    for (const lg::ScenarioAction& action : scenario.actions) {
        if (action.kind == lg::ActionKind::Ring) Require(action.count >= 1 && action.count <= 1000);
    }
    return 0;
}
