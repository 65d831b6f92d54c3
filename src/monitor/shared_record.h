// The one record the main window owns and every dialog edits in place.
#pragma once

#include "monitor/lamp_state.h"
#include "monitor/monitor_state.h"
#include "settings/port_settings.h"
#include "spy/spy_counters.h"

namespace lg {

struct SharedRecord {
    PortSettings settings;
    MonitorState state;
    LampState lamps;
    SpyCounters spy;
};

}  // namespace lg
