// The bytes of a call (the per-connection counters of SpyCounters): what the line carried
// between the carrier's rise and its fall, from the port's own byte counts (GetCommTotals) taken
// at the carrier's edges where the driver follows them (GetCarrierEdges), else at the samples
// that see the edges. So the same call gives the same counts whichever program runs it, and
// whether or not its calls are seen. Where the driver counts nothing, the bytes of the
// programs' calls that the spy sees while the carrier is on are counted instead.
#pragma once

#include <cstdint>

#include "platform/comm_api.h"
#include "spy/spy_counters.h"

namespace lg {

// The carrier came: the counts start at zero, at the line's counts of the edge.
void StartCallBytes(CommApi& comm, std::int16_t id, SpyCounters& spy);
// During the call, at each sample: the counts follow the line.
void FollowCallBytes(CommApi& comm, std::int16_t id, SpyCounters& spy);
// The carrier went: the counts end at the line's counts of the edge.
void EndCallBytes(CommApi& comm, std::int16_t id, SpyCounters& spy);
// The Loggings dialog's Reset: the counts start again at zero now.
void RestartCallBytes(CommApi& comm, std::int16_t id, SpyCounters& spy);
// Another port is watched, or the program starts: no call is followed on the line.
void ForgetCallBytes(SpyCounters& spy);

}  // namespace lg
