// What a soak run does, decided before it runs: a timeline of calls, rings, carrier drops and
// port switches on the emulated PC, with the traffic of the terminal program during each call.
// The scenario file is written from it, and the model of the logs is worked out from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soak {

enum class EventKind {
    Answered,     // rings, the terminal answers with ATA, a call, the remote end hangs up
    Dialled,      // the terminal dials, a call, the remote end hangs up
    Dropped,      // the terminal dials and the carrier goes before the call is logged
    Unanswered,   // the phone rings and nobody answers
    AwayAndBack,  // the monitor watches COM2 for a while (a ring on COM1 goes unseen)
};

struct Transfer {
    std::uint64_t at = 0;   // ms
    bool received = false;  // from the remote end; otherwise written by the terminal
    std::string bytes;
};

struct Event {
    EventKind kind = EventKind::Unanswered;
    std::uint64_t start = 0;        // ms from time 0
    int rings = 0;                  // rings rung (and heard, unless away)
    std::uint64_t answerAt = 0;     // Answered: when the terminal writes ATA
    std::uint64_t carrierUp = 0;    // calls: when the carrier comes
    std::uint64_t carrierDown = 0;  // calls: when the remote end hangs up
    std::string number;             // Dialled, Dropped
    std::vector<Transfer> traffic;
    std::uint64_t backAt = 0;  // AwayAndBack: when COM1 is watched again
    std::uint64_t end = 0;     // everything about it is over (logs written)
};

struct Plan {
    std::uint64_t seed = 0;
    std::uint64_t length = 0;    // ms of simulated time
    std::uint32_t tickBase = 0;  // GetTickCount at time 0
    std::uint64_t wrapAt = 0;    // when the tick count wraps
    std::vector<Event> events;   // in time order, none overlapping
    std::uint64_t endAt = 0;     // the scenario's "end"
};

// The modem answers and dials with the carrier this long after the command.
constexpr std::uint64_t kCarrierDelayMs = 2500;
// One ring: RI on for 2 s, off for 4 s.
constexpr std::uint64_t kRingPeriodMs = 6000;

Plan MakePlan(double days, std::uint64_t seed);

// The scenario file of the plan, and the LINEGLOW.INI it runs with.
std::string ScenarioText(const Plan& plan);
std::string IniText();

// Paths the soak's settings name for the sounds, as the transcript prints them.
extern const char* const kRingSound;
extern const char* const kConnectSound;
extern const char* const kDisconnectSound;

}  // namespace soak
