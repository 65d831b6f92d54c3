// The profile of a first start on a machine that guides it (no LINEGLOW.INI yet): the panel as
// the README's pictures show it, the modem layout with the port's line settings in the caption
// and the connect message and the byte rates in the panel, for each serial port. A file that
// exists is never written over.
#pragma once

#include <string>

#include "platform/profile.h"
#include "settings/port_settings.h"

namespace lg {

// Writes the starting values into the sections of COM1-COM4 and flushes the file.
void WriteStartingProfile(Profile& profile, const std::string& iniPath);

// The same values, for a run that watches no port (whose settings come from no section).
void ApplyStartingProfile(PortSettings& settings);

}  // namespace lg
