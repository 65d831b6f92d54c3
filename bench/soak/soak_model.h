// The call logs a soak run must leave, worked out from the plan alone: which calls give a line
// in LINEGLOW.RI and LINEGLOW.DCD, when, how long, with which number and how many bytes, and
// how many sounds the transcript must show. Nothing here shares code with the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "soak_plan.h"

namespace soak {

struct ExpectedRing {
    std::uint64_t firstRing = 0;  // ms
    int signals = 0;
};

struct ExpectedConnection {
    std::uint64_t connected = 0;     // ms: the carrier came
    std::uint64_t disconnected = 0;  // ms: it went
    std::string dialed;              // as the line shows it: "Answering" or the number
    long long sent = 0;
    long long received = 0;
};

struct ExpectedSounds {
    int rings = 0;
    int connects = 0;
    int disconnects = 0;
};

struct Model {
    std::vector<ExpectedRing> rings;
    std::vector<ExpectedConnection> connections;
    ExpectedSounds sounds;
};

Model ModelOf(const Plan& plan);

}  // namespace soak
