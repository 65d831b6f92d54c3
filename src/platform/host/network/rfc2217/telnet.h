// Telnet (RFC 854, 855) as the network port client speaks it: a decoder that splits the
// server's byte stream into data, option negotiations and subnegotiations, and the encoders of
// what the client sends. The decoder keeps no more than kMaxSubnegotiation bytes of a
// subnegotiation: a longer one is skipped up to its end and counted as malformed, so that a
// server cannot make it grow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lg::host::rfc2217 {

namespace telnet {
constexpr std::uint8_t kSe = 240;
constexpr std::uint8_t kNop = 241;
constexpr std::uint8_t kSb = 250;
constexpr std::uint8_t kWill = 251;
constexpr std::uint8_t kWont = 252;
constexpr std::uint8_t kDo = 253;
constexpr std::uint8_t kDont = 254;
constexpr std::uint8_t kIac = 255;

constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kNul = 0;

// Options the client knows.
constexpr std::uint8_t kBinary = 0;
constexpr std::uint8_t kEcho = 1;
constexpr std::uint8_t kSuppressGoAhead = 3;
constexpr std::uint8_t kComPort = 44;
}  // namespace telnet

class TelnetSink {
  public:
    virtual ~TelnetSink() = default;
    virtual void data(const std::uint8_t* bytes, std::size_t size) = 0;
    // verb: kWill, kWont, kDo or kDont.
    virtual void negotiation(std::uint8_t verb, std::uint8_t option) = 0;
    // The payload without the option byte, IAC IAC already undone.
    virtual void subnegotiation(std::uint8_t option, const std::uint8_t* payload,
                                std::size_t size) = 0;
};

class TelnetDecoder {
  public:
    static constexpr std::size_t kMaxSubnegotiation = 256;

    // In Telnet's default (not binary) mode a carriage return comes as CR NUL; the NUL is
    // dropped. Binary mode passes every byte.
    void setBinary(bool binary) { binary_ = binary; }
    void feed(const std::uint8_t* bytes, std::size_t size, TelnetSink& sink);

    // Commands that made no sense: a stray SE, an IAC inside a subnegotiation that ends
    // nothing, a subnegotiation past the size limit.
    std::uint32_t malformed() const { return malformed_; }
    // Whether any Telnet command (IAC followed by anything) has arrived.
    bool heardTelnet() const { return heardTelnet_; }

  private:
    enum class State { Data, Cr, Iac, Verb, SbOption, Sb, SbIac };
    void command(std::uint8_t byte, TelnetSink& sink);

    State state_ = State::Data;
    bool binary_ = false;
    std::uint8_t verb_ = 0;
    std::uint8_t sbOption_ = 0;
    bool sbOverflow_ = false;
    std::vector<std::uint8_t> sb_;
    std::uint32_t malformed_ = 0;
    bool heardTelnet_ = false;
};

// Data for the server: IAC doubled; outside binary mode a lone CR becomes CR NUL.
void AppendTelnetData(std::vector<std::uint8_t>& out, const std::uint8_t* bytes, std::size_t size,
                      bool binary);
void AppendNegotiation(std::vector<std::uint8_t>& out, std::uint8_t verb, std::uint8_t option);
// IAC SB option payload IAC SE, with IAC in the payload doubled.
void AppendSubnegotiation(std::vector<std::uint8_t>& out, std::uint8_t option,
                          const std::uint8_t* payload, std::size_t size);

}  // namespace lg::host::rfc2217
