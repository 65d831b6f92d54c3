// Starting Lineglow on one of the two machines: the Linux host with its real devices, or the
// emulated PC driven by a scenario (or the demo).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/platform_options.h"
#include "platform/scenario/scenario.h"

namespace lg {

// The scenario a run follows, read and checked before anything starts: the demo's, the file of
// --scenario, an empty one for the emulated PC alone; none for a host run without --scenario.
struct RunScenario {
    std::optional<Scenario> scenario;
    std::string error;  // one line; the run must not start
};
RunScenario LoadRunScenario(const PlatformOptions& options);

int RunOnHost(PlatformOptions options, std::optional<Scenario> scenario,
              const std::string& executablePath);
int RunOnEmulatedPc(PlatformOptions options, Scenario scenario, const std::string& executablePath);
// --summary: the Comm Port Summary of the chosen machine on standard output; no display needed.
// The emulated PC is the scenario's machine (that of LoadRunScenario); the host ignores it.
int PrintSummary(PlatformOptions options, const std::optional<Scenario>& scenario);

// The Windows and program directories of a run: those given, else the defaults (temporary
// folders of its own for the demo, listed in temporary); both are created when missing. False
// (with a message) when one cannot be created.
bool ResolveDirectories(PlatformOptions& options, std::vector<std::string>* temporary = nullptr);

// Removes the folders a run made for itself.
void RemoveTemporaryDirectories(const std::vector<std::string>& folders);

}  // namespace lg
