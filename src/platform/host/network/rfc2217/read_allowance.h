// How much of a server's stream the network port may read: no faster than the port's serial
// line could carry it, so that a server that floods the connection (random bytes, a
// subnegotiation that never ends) costs no more than a real line would. What is not read waits
// in the socket, and TCP's flow control holds the server back.
//
// The line's rate is the one the server reports (bits per second), taken as at least
// kSlowestRate and at most kFastestRate, and kUnknownRate while the server has told none. A
// byte takes eight of those bits, and the allowance is twice that, a margin for Telnet's doubled
// bytes and its commands among the data. It grows with time up to kBurstMs of it; a port that
// has used it up reads again kPeriodMs later.
#pragma once

#include <cstdint>
#include <optional>

namespace lg::host::rfc2217 {

class ReadAllowance {
  public:
    static constexpr std::uint32_t kSlowestRate = 115'200;
    static constexpr std::uint32_t kUnknownRate = 3'000'000;
    static constexpr std::uint32_t kFastestRate = 12'000'000;
    static constexpr std::uint64_t kBurstMs = 100;
    static constexpr std::uint64_t kPeriodMs = 50;

    explicit ReadAllowance(std::uint64_t nowMs) : lastMs_(nowMs) {}

    // The rate the server reports for its line, in bits per second.
    void setLineRate(std::optional<std::uint32_t> bitsPerSecond);
    // Bytes per second that may be read.
    std::uint64_t bytesPerSecond() const { return bytesPerSecond_; }

    // Bytes that may be read now.
    std::uint64_t available(std::uint64_t nowMs);
    void take(std::uint64_t bytes);
    // When reading may go on again, once available() has come to nothing.
    std::uint64_t resumeAt() const;

  private:
    std::uint64_t capacity() const;

    std::uint64_t bytesPerSecond_ = BytesPerSecond(kUnknownRate);
    std::uint64_t milliBytes_ = 0;  // what may be read, in thousandths of a byte
    std::uint64_t lastMs_;
    bool filled_ = false;

    static constexpr std::uint64_t BytesPerSecond(std::uint32_t bitsPerSecond) {
        return std::uint64_t{bitsPerSecond} / 8 * 2;
    }
};

}  // namespace lg::host::rfc2217
