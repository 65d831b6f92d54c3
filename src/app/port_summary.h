// The Comm Port Summary, opened from the Setup & About dialog.
#pragma once

#include "monitor/shared_record.h"
#include "platform/platform.h"

namespace lg {

// Runs the Comm Port Summary dialog modally over parent (the Setup & About dialog).
void OpenPortSummary(Platform& platform, SharedRecord& shared, HWND parent);

}  // namespace lg
