// A standard parallel port: data (base + 0), status (base + 1) and control (base + 2).
// The cable sets what the registers read; software writes data and control.
//
// Fixed bits: status bits 0-2 are not wired and read 1; control bits 6-7 are not wired and
// read 1. Everything else reads what was last written or set by the cable.
// Power-on: data 0x00, status 0xDF (a printer that is on line, not busy, has paper and no
// error), control 0xCC (initialise high, select printer off).
#pragma once

#include <cstdint>

#include "platform/scenario/machine_config.h"
#include "platform/sim/io_bus.h"

namespace lg {

class ParallelPort : public IoDevice {
  public:
    ParallelPort() { reset(); }

    std::uint8_t read(std::uint16_t offset) override;
    void write(std::uint16_t offset, std::uint8_t value) override;

    // What the cable drives onto the register's lines.
    void setFromCable(LptRegister reg, std::uint8_t value);

    void reset();

  private:
    std::uint8_t data_ = 0;
    std::uint8_t status_ = 0;
    std::uint8_t control_ = 0;
};

constexpr std::uint8_t kLptStatusFixedBits = 0x07;
constexpr std::uint8_t kLptControlFixedBits = 0xC0;

}  // namespace lg
