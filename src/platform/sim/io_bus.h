// The emulated PC's I/O address space: each device answers a range of addresses from its base.
// An address that no device answers reads 0xFF (the floating bus) and ignores writes.
#pragma once

#include <cstdint>
#include <vector>

namespace lg {

class IoDevice {
  public:
    virtual ~IoDevice() = default;
    // offset counts from the device's base address.
    virtual std::uint8_t read(std::uint16_t offset) = 0;
    virtual void write(std::uint16_t offset, std::uint8_t value) = 0;
};

class IoBus {
  public:
    // False (and nothing mapped) when the range overlaps one already mapped or runs past 0xFFFF.
    bool map(std::uint16_t base, std::uint16_t size, IoDevice& device);

    std::uint8_t read(std::uint16_t port);
    void write(std::uint16_t port, std::uint8_t value);

  private:
    struct Range {
        std::uint32_t base;
        std::uint32_t size;
        IoDevice* device;
    };
    const Range* find(std::uint16_t port) const;

    std::vector<Range> ranges_;
};

constexpr std::uint8_t kFloatingBus = 0xFF;

}  // namespace lg
