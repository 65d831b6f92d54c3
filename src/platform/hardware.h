// Direct hardware access: byte input and output on I/O addresses and the BIOS data area.
#pragma once

#include <cstdint>

namespace lg {

// The BIOS data area that BiosDataWord reads: a word for the base address of each of COM1-COM4
// and of LPT1-LPT3 (0 for a port that is not there), and the equipment word with the number of
// serial ports in bits 9-11 and of parallel ports in bits 14-15.
constexpr std::uint16_t kBiosComTable = 0x00;
constexpr std::uint16_t kBiosLptTable = 0x08;
constexpr std::uint16_t kBiosEquipmentWord = 0x10;
constexpr std::uint16_t kEquipmentSerialMask = 0x0E00;
constexpr int kEquipmentSerialShift = 9;
constexpr int kEquipmentParallelShift = 14;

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
