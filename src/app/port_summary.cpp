#include "app/port_summary.h"

#include "portinfo/port_summary_dialog.h"

namespace lg {

void OpenPortSummary(Platform& platform, SharedRecord& shared, HWND parent) {
    PortSummaryDialog(platform, shared.state).Execute(parent);
}

}  // namespace lg
