// The condition of the watched port's device, as the comm driver reports it.
#pragma once

#include "monitor/monitor_state.h"
#include "platform/comm_api.h"

namespace lg {

// Ok while no port is chosen.
PortCondition WatchedPortCondition(CommApi& comm, const MonitorState& state);

}  // namespace lg
