#include "app/port_summary.h"

namespace lg {

// The summary dialog comes with the port summary; until then the button opens nothing.
void OpenPortSummary(Platform&, SharedRecord&, HWND) {}

}  // namespace lg
