#include "soak_model.h"

namespace soak {

namespace {
// A call counts what the line carried between the carrier's edges: besides the transfers, the
// modem's connect message (CR LF, "CONNECT 14400/ARQ", CR LF), which comes after the carrier.
// "NO CARRIER" comes after the carrier went and belongs to no call.
constexpr long long kConnectMessageBytes = 21;
}  // namespace

Model ModelOf(const Plan& plan) {
    Model model;
    for (const Event& e : plan.events) {
        const bool call = e.kind == EventKind::Answered || e.kind == EventKind::Dialled ||
                          e.kind == EventKind::Dropped;
        if (e.kind == EventKind::Answered || e.kind == EventKind::Unanswered) {
            model.rings.push_back({e.start, e.rings});
            model.sounds.rings += e.rings;
        }
        if (call) {
            ++model.sounds.connects;
            ++model.sounds.disconnects;
        }
        // A carrier shorter than the DCD Interval (30 s) leaves no line.
        if (!call || e.kind == EventKind::Dropped) continue;
        ExpectedConnection c;
        c.connected = e.carrierUp;
        c.disconnected = e.carrierDown;
        c.dialed = e.kind == EventKind::Answered ? "Answering" : e.number;
        c.received = kConnectMessageBytes;
        for (const Transfer& t : e.traffic) {
            (t.received ? c.received : c.sent) += static_cast<long long>(t.bytes.size());
        }
        model.connections.push_back(c);
    }
    return model;
}

}  // namespace soak
