// Runs the lineglow command as a child, reads its transcript as it comes and samples its
// resident memory and open descriptors from /proc while it runs.
#pragma once

#include <string>
#include <vector>

namespace soak {

struct Sample {
    double seconds = 0;  // real time since the start
    long rssKiB = 0;
    int descriptors = 0;
};

struct RunResult {
    int status = -1;        // the exit status, or -1 when it did not exit normally
    double seconds = 0;     // real time
    double cpuSeconds = 0;  // user and system time of the program
    std::vector<Sample> samples;
    long long transcriptLines = 0;
    int ringSounds = 0;
    int connectSounds = 0;
    int disconnectSounds = 0;
    int messageBoxes = 0;
    std::string errors;  // its standard error
};

RunResult RunLineglow(const std::string& binary, const std::vector<std::string>& args,
                      const std::string& errorFile);

}  // namespace soak
