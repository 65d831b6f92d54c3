// The state the monitor starts with, as far as the Comm Port Summary reads it: the watched port
// (Default Port of LINEGLOW.INI, replaced by a port on the command line), the automatic port
// check switch, and the COM base address table. For the summary printed without a window.
#pragma once

#include <string>
#include <vector>

#include "monitor/monitor_state.h"
#include "platform/profile.h"
#include "platform/system.h"

namespace lg {

MonitorState SummaryStartState(Profile& profile, System& system,
                               const std::vector<std::string>& args);

}  // namespace lg
