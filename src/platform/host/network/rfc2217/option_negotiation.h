// Telnet option negotiation without loops (RFC 1143, the "Q method" without its queue): each
// option has a state on our side (what we WILL do) and on the server's side (what it WILL do),
// a request is answered only when it changes a state, and only options the client supports are
// agreed to.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace lg::host::rfc2217 {

class OptionNegotiation {
  public:
    enum class State : std::uint8_t { No, Yes, WantNo, WantYes };

    // The options we agree to do ourselves (a DO from the server), and those we let the server
    // do (a WILL from the server).
    void acceptLocal(std::uint8_t option) { acceptLocal_[option] = true; }
    void acceptRemote(std::uint8_t option) { acceptRemote_[option] = true; }

    // Ask to enable an option on our side (WILL) or on the server's (DO). Nothing is sent when
    // it is on or asked for already.
    void requestLocal(std::uint8_t option, std::vector<std::uint8_t>& out);
    void requestRemote(std::uint8_t option, std::vector<std::uint8_t>& out);

    // A WILL, WONT, DO or DONT from the server; the answer, if any, goes to out.
    void received(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& out);

    State local(std::uint8_t option) const { return local_[option]; }
    State remote(std::uint8_t option) const { return remote_[option]; }
    bool localOn(std::uint8_t option) const { return local_[option] == State::Yes; }
    bool remoteOn(std::uint8_t option) const { return remote_[option] == State::Yes; }
    // The server said DONT to a WILL we asked for.
    bool localRefused(std::uint8_t option) const { return localRefused_[option]; }

  private:
    std::array<State, 256> local_{};
    std::array<State, 256> remote_{};
    std::array<bool, 256> acceptLocal_{};
    std::array<bool, 256> acceptRemote_{};
    std::array<bool, 256> localRefused_{};
};

}  // namespace lg::host::rfc2217
