#include "platform/host/network/rfc2217/option_negotiation.h"

#include "platform/host/network/rfc2217/telnet.h"

namespace lg::host::rfc2217 {

using namespace telnet;

namespace {

// One side of an option. enableVerb / disableVerb are what we send for it: WILL / WONT for our
// side, DO / DONT for the server's.
struct Side {
    OptionNegotiation::State& state;
    bool accepted;
    std::uint8_t enableVerb;
    std::uint8_t disableVerb;
};

using State = OptionNegotiation::State;

// The server wants the option on (it sent WILL for its side or DO for ours).
void wantsOn(Side side, std::uint8_t option, std::vector<std::uint8_t>& out) {
    switch (side.state) {
        case State::No:
            if (side.accepted) {
                side.state = State::Yes;
                AppendNegotiation(out, side.enableVerb, option);
            } else {
                AppendNegotiation(out, side.disableVerb, option);
            }
            break;
        case State::Yes:
            break;
        case State::WantNo:  // our "off" was answered with "on": take it as off
            side.state = State::No;
            break;
        case State::WantYes:
            side.state = State::Yes;
            break;
    }
}

// The server wants the option off (WONT for its side, DONT for ours). Returns whether it refused
// a request of ours.
bool wantsOff(Side side, std::uint8_t option, std::vector<std::uint8_t>& out) {
    switch (side.state) {
        case State::No:
            return false;
        case State::Yes:
            side.state = State::No;
            AppendNegotiation(out, side.disableVerb, option);
            return false;
        case State::WantNo:
            side.state = State::No;
            return false;
        case State::WantYes:
            side.state = State::No;
            return true;
    }
    return false;
}

void request(State& state, std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& out) {
    if (state != State::No) return;
    state = State::WantYes;
    AppendNegotiation(out, verb, option);
}

}  // namespace

void OptionNegotiation::requestLocal(std::uint8_t option, std::vector<std::uint8_t>& out) {
    request(local_[option], kWill, option, out);
}

void OptionNegotiation::requestRemote(std::uint8_t option, std::vector<std::uint8_t>& out) {
    request(remote_[option], kDo, option, out);
}

void OptionNegotiation::received(std::uint8_t verb, std::uint8_t option,
                                 std::vector<std::uint8_t>& out) {
    Side ours{local_[option], acceptLocal_[option], kWill, kWont};
    Side theirs{remote_[option], acceptRemote_[option], kDo, kDont};
    switch (verb) {
        case kWill:
            wantsOn(theirs, option, out);
            break;
        case kWont:
            wantsOff(theirs, option, out);
            break;
        case kDo:
            wantsOn(ours, option, out);
            break;
        case kDont:
            if (wantsOff(ours, option, out)) localRefused_[option] = true;
            break;
        default:
            break;
    }
}

}  // namespace lg::host::rfc2217
