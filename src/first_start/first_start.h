// A start that watches no port yet, and a first start on a machine that guides it.
#pragma once

#include <ostream>
#include <string>

#include "monitor/monitor_state.h"
#include "platform/comm_api.h"
#include "platform/system.h"

namespace lg {

// A first start: the machine guides one and no settings file stands at iniPath yet.
bool IsGuidedFirstStart(System& system, const std::string& iniPath);

// While no port is watched (none saved, none on the command line) and nothing stands at the
// path of COM1's device, the caption says so, and err is told which device is missing and
// where another is chosen. On a machine that guides a first start (guided), the caption and the
// panel's text lines say that no port is watched, and where one is chosen, whenever none is.
void NoteFirstPortMissing(CommApi& comm, MonitorState& state, bool guided, std::ostream& err);

}  // namespace lg
