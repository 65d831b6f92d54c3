// The built-in demo: a scenario that loops (an incoming call answered by the terminal program,
// data both ways, the remote end hanging up; then a call the terminal program dials, data, and
// its own hang-up with "+++" and ATH), and the LINEGLOW.INI the demo starts with.
#pragma once

#include <string>

namespace lg {

std::string DemoScenarioText();
std::string DemoIniText();

// The name the demo scenario goes by in messages.
constexpr const char* kDemoScenarioName = "demo.scenario";

}  // namespace lg
