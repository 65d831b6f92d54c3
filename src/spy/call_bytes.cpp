#include "spy/call_bytes.h"

namespace lg {

namespace {

// The counts wrap at 2^32 and are read far more often than that.
std::int64_t Grown(std::uint32_t now, std::uint32_t from) {
    return static_cast<std::uint32_t>(now - from);
}

void CountTo(SpyCounters& spy, const CommTotals& at) {
    if (!spy.callFrom) return;
    if (at.epoch != spy.callFrom->epoch) {
        // The counts start anew (the device was opened afresh): what was counted stays.
        spy.receivedBefore = spy.receivedThisCall;
        spy.sentBefore = spy.sentThisCall;
        spy.callFrom = at;
        return;
    }
    spy.receivedThisCall = spy.receivedBefore + Grown(at.received, spy.callFrom->received);
    spy.sentThisCall = spy.sentBefore + Grown(at.sent, spy.callFrom->sent);
}

void StartAt(SpyCounters& spy, std::optional<CommTotals> from) {
    spy.receivedThisCall = 0;
    spy.sentThisCall = 0;
    spy.receivedBefore = 0;
    spy.sentBefore = 0;
    spy.callFrom = from;
}

}  // namespace

void StartCallBytes(CommApi& comm, std::int16_t id, SpyCounters& spy) {
    const CarrierEdge rise = comm.GetCarrierEdges(id).rise;
    // Only a rise after the edges of the last call belongs to this one.
    if (rise.number == 0 || rise.number <= spy.callEdge) {
        StartAt(spy, comm.GetCommTotals(id));
        return;
    }
    spy.callEdge = rise.number;
    StartAt(spy, rise.totals);
    FollowCallBytes(comm, id, spy);
}

void FollowCallBytes(CommApi& comm, std::int16_t id, SpyCounters& spy) {
    if (!spy.callFrom) return;
    if (const std::optional<CommTotals> now = comm.GetCommTotals(id)) CountTo(spy, *now);
}

void EndCallBytes(CommApi& comm, std::int16_t id, SpyCounters& spy) {
    if (!spy.callFrom) return;
    const CarrierEdge fall = comm.GetCarrierEdges(id).fall;
    if (fall.number != 0 && fall.number > spy.callEdge) {
        spy.callEdge = fall.number;
        CountTo(spy, fall.totals);
    } else {
        FollowCallBytes(comm, id, spy);
    }
    spy.callFrom.reset();
}

void RestartCallBytes(CommApi& comm, std::int16_t id, SpyCounters& spy) {
    StartAt(spy, spy.callFrom ? comm.GetCommTotals(id) : std::nullopt);
}

void ForgetCallBytes(SpyCounters& spy) {
    spy.callFrom.reset();
    spy.callEdge = 0;
}

}  // namespace lg
