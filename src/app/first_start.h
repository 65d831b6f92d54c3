// A first start on a machine where COM1, the port the first choice goes to, has no device.
#pragma once

#include <ostream>

#include "monitor/monitor_state.h"
#include "platform/comm_api.h"

namespace lg {

// While no port is watched (none saved, none on the command line) and nothing stands at the
// path of COM1's device, the caption says so, and err is told which device is missing and
// where another is chosen.
void NoteFirstPortMissing(CommApi& comm, MonitorState& state, std::ostream& err);

}  // namespace lg
