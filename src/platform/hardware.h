// Direct hardware access: byte input and output on I/O addresses and the BIOS data area.
#pragma once

#include <cstdint>

namespace lg {

struct DosVersion {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
};

class Hardware {
public:
    virtual ~Hardware() = default;
    virtual std::uint8_t inp(std::uint16_t port) = 0;
    virtual void outp(std::uint16_t port, std::uint8_t value) = 0;
    // A word of the BIOS data area (segment 0x40) at offset.
    virtual std::uint16_t BiosDataWord(std::uint16_t offset) = 0;
    virtual DosVersion GetDosVersion() = 0;
};

}  // namespace lg
