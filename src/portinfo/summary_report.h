// The Comm Port Summary as plain text: the dialog's system rows with their labels, then the
// rows of COM1 to COM4 in the dialog's three groups. Every value is the dialog field's own text,
// so the text and the dialog can be compared line by line.
#pragma once

#include <string>
#include <vector>

#include "portinfo/port_summary.h"

namespace lg {

std::string PortSummaryReport(const std::vector<SummaryField>& fields);

}  // namespace lg
