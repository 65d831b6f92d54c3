// Starting Lineglow on one of the two machines: the Linux host with its real devices, or the
// emulated PC driven by a scenario (or the demo).
#pragma once

#include <string>

#include "platform/core/platform_options.h"

namespace lg {

int RunOnHost(PlatformOptions options, const std::string& executablePath);
int RunOnEmulatedPc(PlatformOptions options, const std::string& executablePath);

// The Windows and program directories of a run: those given, else the defaults (a folder of
// its own for the demo); both are created when missing. False (with a message) when one cannot
// be created.
bool ResolveDirectories(PlatformOptions& options);

}  // namespace lg
