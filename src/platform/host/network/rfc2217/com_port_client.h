// The client side of one connection to a Telnet Com Port Control (RFC 2217) server, without the
// socket: bytes from the server go in through receive(), what the client sends collects in
// output(), and time goes in through advance(). On a new connection the client offers the
// option (WILL COM-PORT-OPTION) and binary transmission; once the server agrees it asks to be
// told of every modem-line change and of breaks and receive errors, and asks for the line
// settings and the DTR and RTS states.
//
// A server that refuses the option, or says nothing about it within kNegotiationMs, carries
// data only: its lines are unknown. One that has not sent a single Telnet command by then is
// taken for a plain TCP server, and data passes both ways as it is.
//
// Nothing a server sends makes the client hold more than a bounded amount: subnegotiations
// are capped by the decoder, and the output stops taking data at kMaxOutput. A server that
// provokes answers without reading them pushes the output past kOutputLimit: overloaded() then
// tells the owner to drop the connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/host/network/rfc2217/com_port.h"
#include "platform/host/network/rfc2217/option_negotiation.h"
#include "platform/host/network/rfc2217/telnet.h"

namespace lg::host::rfc2217 {

class ComPortClient : private TelnetSink {
  public:
    enum class Mode : std::uint8_t {
        Negotiating,  // the option is offered, no answer yet
        ComPort,      // the server agreed: lines and settings are reported
        DataOnly,     // a Telnet server without the option (refused, or no answer)
        Raw,          // not a Telnet server at all: data as it is
    };

    static constexpr std::uint64_t kNegotiationMs = 5000;
    static constexpr std::size_t kMaxOutput = 64 * 1024;
    static constexpr std::size_t kOutputLimit = kMaxOutput + 16 * 1024;
    static constexpr std::size_t kMaxSignature = 64;
    static constexpr const char* kSignature = "Lineglow";

    // A new connection, made at nowMs: the opening negotiation is queued.
    explicit ComPortClient(std::uint64_t nowMs);

    // Bytes from the server. The data among them (Telnet commands removed) is appended to data.
    void receive(const std::uint8_t* bytes, std::size_t size, std::vector<std::uint8_t>& data);
    // Lets time pass: the negotiation gives up at its deadline.
    void advance(std::uint64_t nowMs);
    // When advance() has something to do next; nothing while no time-out is pending.
    std::optional<std::uint64_t> deadline() const;

    // Data for the device. Returns how many bytes were taken: fewer than size (down to 0) while
    // the output is full or the server asked to suspend the flow.
    std::size_t send(const std::uint8_t* bytes, std::size_t size);
    // SET-CONTROL DTR or RTS on/off. False when the server has not agreed to the option. The
    // state changes when the server confirms it.
    bool setDtr(bool on);
    bool setRts(bool on);
    // Asks again for the line settings, DTR, RTS and the modem lines (the answers come later).
    void askSettings();

    // What is to be sent to the server.
    std::span<const std::uint8_t> output() const;
    void consumed(std::size_t size);
    bool overloaded() const { return output().size() > kOutputLimit; }

    Mode mode() const { return mode_; }
    // The modem lines are known: the option is on and the server has reported them.
    bool linesKnown() const { return mode_ == Mode::ComPort && modemState_.has_value(); }
    // NOTIFY-MODEMSTATE as last reported (kModem* bits and their deltas).
    std::optional<std::uint8_t> modemState() const { return modemState_; }
    const ComPortSettings& settings() const { return settings_; }
    std::optional<bool> dtr() const { return dtr_; }
    std::optional<bool> rts() const { return rts_; }
    std::uint8_t lineState() const { return lineState_; }
    bool suspended() const { return suspended_; }
    const std::string& serverSignature() const { return serverSignature_; }
    // Telnet commands and option commands that made no sense.
    std::uint32_t malformed() const { return decoder_.malformed() + malformed_; }

  private:
    void data(const std::uint8_t* bytes, std::size_t size) override;
    void negotiation(std::uint8_t verb, std::uint8_t option) override;
    void subnegotiation(std::uint8_t option, const std::uint8_t* payload,
                        std::size_t size) override;

    void comPortAnswer(std::uint8_t code, const std::uint8_t* value, std::size_t size);
    void command(ComPortCommand command, const std::uint8_t* value, std::size_t size);
    void command(ComPortCommand command, std::uint8_t value) { this->command(command, &value, 1); }
    void followNegotiation();
    void startComPort();

    Mode mode_ = Mode::Negotiating;
    std::uint64_t negotiationDeadline_;
    TelnetDecoder decoder_;
    OptionNegotiation options_;
    std::vector<std::uint8_t> out_;
    std::size_t outHead_ = 0;
    std::vector<std::uint8_t>* data_ = nullptr;

    std::optional<std::uint8_t> modemState_;
    ComPortSettings settings_;
    std::optional<bool> dtr_;
    std::optional<bool> rts_;
    std::uint8_t lineState_ = 0;
    bool suspended_ = false;
    std::string serverSignature_;
    std::uint32_t malformed_ = 0;
};

}  // namespace lg::host::rfc2217
