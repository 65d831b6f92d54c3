// The cable on a COM port: it joins the UART's line side to the device at the far end (the
// modem, or nothing) and lets a scenario drive each modem-status line by hand, as a break-out
// box would, or hand it back to the device.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/scenario/machine_config.h"
#include "platform/sim/uart.h"

namespace lg {

// How a device at the far end reaches the computer.
class DteLink {
  public:
    virtual ~DteLink() = default;
    // The bytes arrive at the UART as one block.
    virtual void sendToDte(std::string_view block) = 0;
    virtual void setDeviceLines(const StatusLines& lines) = 0;
};

// A device at the far end of the cable.
class SerialDevice {
  public:
    virtual ~SerialDevice() = default;
    virtual void connect(DteLink* link) = 0;
    virtual void byteFromDte(std::uint8_t byte) = 0;
    virtual void dteControlLines(bool dtr, bool rts) = 0;
};

class SerialCable : public UartPeer, public DteLink {
  public:
    explicit SerialCable(Uart& uart);
    ~SerialCable() override;
    SerialCable(const SerialCable&) = delete;
    SerialCable& operator=(const SerialCable&) = delete;

    void attach(SerialDevice* device);
    // nothing: the line follows the device again (off when there is none).
    void setOverride(StatusLine line, std::optional<bool> level);
    // Bytes that reach the UART straight from the line.
    void deliver(std::string_view block) { uart_.receiveFromLine(block); }

    void byteFromUart(std::uint8_t byte) override;
    void controlLinesFromUart(bool dtr, bool rts) override;
    void sendToDte(std::string_view block) override { deliver(block); }
    void setDeviceLines(const StatusLines& lines) override;

  private:
    void apply();

    Uart& uart_;
    SerialDevice* device_ = nullptr;
    StatusLines deviceLines_;
    std::array<std::optional<bool>, 4> overrides_;
};

}  // namespace lg
