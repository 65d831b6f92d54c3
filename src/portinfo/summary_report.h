// The Comm Port Summary as plain text: the dialog's system rows with their labels, then the
// rows of COM1 to COM4 in the dialog's three groups. Every value is the dialog field's own text
// (its rows gathered for a fixed-width font), so the text and the dialog can be compared line by
// line.
#pragma once

#include <string>
#include <vector>

#include "portinfo/port_summary.h"

namespace lg {

// describedSystem: the versions are a kernel release and a distribution (labelled "Kernel" and
// "Distribution", as the dialog labels them there), not DOS and Windows.
std::string PortSummaryReport(const std::vector<SummaryField>& fields, bool describedSystem);

}  // namespace lg
