// Every line of LINEGLOW.RI and LINEGLOW.DCD against the model: the form of each line as the
// logs write it, the times within a sample of the events, the numbers exactly.
#pragma once

#include <string>
#include <vector>

#include "soak_model.h"

namespace soak {

struct CheckResult {
    int ringLines = 0;
    int connectionLines = 0;
    std::vector<std::string> problems;  // empty when everything matched
};

// The files' contents, as read after the run.
CheckResult CheckLogs(const Model& model, const std::string& ringLog,
                      const std::string& connectionLog);

}  // namespace soak
