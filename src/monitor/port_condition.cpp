#include "monitor/port_condition.h"

namespace lg {

PortCondition WatchedPortCondition(CommApi& comm, const MonitorState& state) {
    if (portAvailableIndex(state.PortNumber) < 0) return PortCondition::Ok;
    return comm.GetPortCondition(static_cast<std::int16_t>(state.PortNumber - 1));
}

}  // namespace lg
