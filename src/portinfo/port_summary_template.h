// The dialog resource STATUS: "Summary of Communication Ports and Settings".
#pragma once

#include "platform/dialog_template.h"

namespace lg {

// Buttons of the summary dialog (O&K is IDOK).
constexpr int kSummaryEditSystemFiles = 105;
constexpr int kSummaryUpdate = 106;
constexpr int kSummaryHelp = 107;
// The three group titles share one id.
constexpr int kSummaryGroupTitle = 91;

const DialogTemplate& PortSummaryTemplate();

}  // namespace lg
