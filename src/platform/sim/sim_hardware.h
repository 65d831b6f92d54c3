// Direct hardware access on the emulated PC: the I/O bus, the BIOS data area and the DOS
// version.
#pragma once

#include "platform/hardware.h"
#include "platform/sim/bios_data_area.h"
#include "platform/sim/io_bus.h"

namespace lg {

class SimHardware : public Hardware {
  public:
    SimHardware(IoBus& bus, const BiosDataArea& bios, const VersionNumber& dos)
        : bus_(bus), bios_(bios), dos_(dos) {}

    std::uint8_t inp(std::uint16_t port) override { return bus_.read(port); }
    void outp(std::uint16_t port, std::uint8_t value) override { bus_.write(port, value); }
    std::uint16_t BiosDataWord(std::uint16_t offset) override { return bios_.word(offset); }
    DosVersion GetDosVersion() override {
        return DosVersion{static_cast<std::uint8_t>(dos_.major),
                          static_cast<std::uint8_t>(dos_.minor)};
    }

  private:
    IoBus& bus_;
    const BiosDataArea& bios_;
    VersionNumber dos_;
};

}  // namespace lg
