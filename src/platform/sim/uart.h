// A UART of the 8250 family as a driver sees it through its eight registers, with the line side
// (the cable's pins) as the other face. Models: the 8250 (no scratch register), the 16450, the
// 16550 (its FIFO reports itself unusable and does not buffer, as on the faulty first chips) and
// the 16550A with working 16-byte FIFOs.
//
// Bytes leave the transmitter at the rate the divisor latch and line control register give,
// timed on the scheduler. A block received from the line arrives as one burst; a partly filled
// receive FIFO raises the character time-out once the burst is over.
//
// The interrupt output (pending interrupt and OUT2) is level-triggered: the handler is called
// whenever the output is asserted after a register access or a line event, never from inside
// itself.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "platform/core/scheduler.h"
#include "platform/scenario/machine_config.h"
#include "platform/sim/io_bus.h"
#include "platform/uart_registers.h"

namespace lg {

// The modem-status inputs of a serial port.
struct StatusLines {
    bool cts = false;
    bool dsr = false;
    bool ri = false;
    bool dcd = false;
    friend bool operator==(const StatusLines&, const StatusLines&) = default;
};

// What is wired to the UART's line side.
class UartPeer {
  public:
    virtual ~UartPeer() = default;
    // A byte has left the transmitter completely.
    virtual void byteFromUart(std::uint8_t byte) = 0;
    virtual void controlLinesFromUart(bool dtr, bool rts) = 0;
};

class Uart : public IoDevice {
  public:
    Uart(UartType type, Scheduler& scheduler);
    ~Uart() override;
    Uart(const Uart&) = delete;
    Uart& operator=(const Uart&) = delete;

    std::uint8_t read(std::uint16_t offset) override;
    void write(std::uint16_t offset, std::uint8_t value) override;

    // The line side.
    void setPeer(UartPeer* peer) { peer_ = peer; }
    void setStatusInputs(const StatusLines& lines);
    void receiveFromLine(std::string_view bytes);
    // DTR and RTS as the pins show them (both off in loopback mode).
    bool dtrOutput() const;
    bool rtsOutput() const;

    void setInterruptHandler(std::function<void()> handler) {
        interruptHandler_ = std::move(handler);
    }
    // Told at once when the modem-status inputs change, a block arrives from the line, or a
    // byte is written for the line: what the operating system of a PC knows of its port.
    enum class LineEvent { StatusChanged, Received, Transmitted };
    void setLineObserver(std::function<void(LineEvent)> observer) {
        lineObserver_ = std::move(observer);
    }
    // The line bits of the modem status register (uart::kMsrStateMask) as they stand, without
    // the side effects of reading it.
    std::uint8_t statusLines() const { return statusFromInputs(); }
    bool interruptAsserted() const;

    UartType type() const { return type_; }
    std::uint16_t divisor() const { return divisor_; }
    std::uint8_t lineControl() const { return lcr_; }
    std::uint8_t modemControl() const { return mcr_; }
    // The bytes that came in from the line and went out to it since power-on (wrapping at
    // 2^32), as a driver's counts of the port would show them.
    std::uint32_t bytesFromLine() const { return bytesFromLine_; }
    std::uint32_t bytesToLine() const { return bytesToLine_; }

    // Power-on state of every register; the line inputs stay as they are.
    void reset();

  private:
    bool hasScratch() const { return type_ != UartType::Uart8250; }
    bool hasFifoControl() const {
        return type_ == UartType::Uart16550 || type_ == UartType::Uart16550A;
    }
    bool fifoWorking() const { return fifoEnabled_ && type_ == UartType::Uart16550A; }
    std::size_t fifoCapacity() const { return fifoWorking() ? uart::kFifoDepth : 1; }
    bool loopback() const { return (mcr_ & uart::kMcrLoop) != 0; }

    std::uint8_t interruptIdentification() const;
    std::uint8_t lineStatus() const;
    std::uint8_t statusFromInputs() const;
    void refreshModemStatus();
    void notifyControlLines();

    std::uint8_t readReceiver();
    void writeTransmitter(std::uint8_t value);
    void writeFifoControl(std::uint8_t value);
    void writeModemControl(std::uint8_t value);
    void acceptByte(std::uint8_t byte);
    void startNextByte(std::uint64_t startNs);
    void shiftComplete();
    std::uint64_t characterTimeNs() const;

    void updateInterrupt();

    UartType type_;
    Scheduler& scheduler_;
    UartPeer* peer_ = nullptr;
    std::function<void()> interruptHandler_;
    std::function<void(LineEvent)> lineObserver_;
    bool inHandler_ = false;

    std::uint8_t ier_ = 0;
    std::uint8_t lcr_ = 0;
    std::uint8_t mcr_ = 0;
    std::uint8_t scr_ = 0;
    std::uint16_t divisor_ = 12;
    std::uint8_t lineErrors_ = 0;
    std::uint8_t msrStatus_ = 0;  // the high nibble as last seen
    std::uint8_t msrDeltas_ = 0;
    bool fifoEnabled_ = false;
    std::size_t receiveTrigger_ = 1;

    std::deque<std::uint8_t> receiver_;     // RBR, or the receive FIFO
    std::deque<std::uint8_t> transmitter_;  // THR, or the transmit FIFO
    std::uint8_t lastReceived_ = 0;
    bool burstOver_ = true;
    bool transmitterEmptyPending_ = false;

    bool shifting_ = false;
    std::uint8_t shiftRegister_ = 0;
    std::uint64_t shiftDoneNs_ = 0;
    Scheduler::EventId shiftEvent_ = 0;

    StatusLines inputs_;
    std::uint32_t bytesFromLine_ = 0;
    std::uint32_t bytesToLine_ = 0;
    bool lastDtr_ = false;
    bool lastRts_ = false;
};

}  // namespace lg
