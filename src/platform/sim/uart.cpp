#include "platform/sim/uart.h"

#include <algorithm>
#include <array>

#include "platform/uart_registers.h"

namespace lg {

using namespace uart;

namespace {

constexpr std::array<std::size_t, 4> kReceiveTriggerLevels{1, 4, 8, 14};
constexpr std::uint64_t kNsPerMs = 1'000'000;
constexpr std::uint64_t kNsPerSecond = 1'000'000'000;

}  // namespace

Uart::Uart(UartType type, Scheduler& scheduler) : type_(type), scheduler_(scheduler) {
    reset();
}

Uart::~Uart() {
    scheduler_.cancel(shiftEvent_);
}

void Uart::reset() {
    scheduler_.cancel(shiftEvent_);
    shiftEvent_ = 0;
    ier_ = 0;
    lcr_ = 0;
    mcr_ = 0;
    scr_ = 0;
    divisor_ = 12;
    lineErrors_ = 0;
    msrDeltas_ = 0;
    fifoEnabled_ = false;
    receiveTrigger_ = 1;
    receiver_.clear();
    transmitter_.clear();
    lastReceived_ = 0;
    burstOver_ = true;
    transmitterEmptyPending_ = false;
    shifting_ = false;
    msrStatus_ = statusFromInputs();
    lastDtr_ = false;
    lastRts_ = false;
}

// ---- registers ----

std::uint8_t Uart::read(std::uint16_t offset) {
    const bool latch = (lcr_ & kLcrDivisorLatch) != 0;
    std::uint8_t value = kFloatingBus;
    switch (offset) {
        case kRbr:
            value = latch ? static_cast<std::uint8_t>(divisor_ & 0xFF) : readReceiver();
            break;
        case kIer:
            value = latch ? static_cast<std::uint8_t>(divisor_ >> 8) : ier_;
            break;
        case kIir:
            value = interruptIdentification();
            if ((value & (kIirSourceMask | kIirNoInterrupt)) == kIirTransmitterEmpty) {
                transmitterEmptyPending_ = false;
            }
            break;
        case kLcr:
            value = lcr_;
            break;
        case kMcr:
            value = mcr_;
            break;
        case kLsr:
            value = lineStatus();
            lineErrors_ = 0;
            break;
        case kMsr:
            value = static_cast<std::uint8_t>(msrStatus_ | msrDeltas_);
            msrDeltas_ = 0;
            break;
        case kScr:
            value = hasScratch() ? scr_ : kFloatingBus;
            break;
        default:
            break;
    }
    updateInterrupt();
    return value;
}

void Uart::write(std::uint16_t offset, std::uint8_t value) {
    const bool latch = (lcr_ & kLcrDivisorLatch) != 0;
    switch (offset) {
        case kThr:
            if (latch) {
                divisor_ = static_cast<std::uint16_t>((divisor_ & 0xFF00) | value);
            } else {
                writeTransmitter(value);
            }
            break;
        case kIer:
            if (latch) {
                divisor_ = static_cast<std::uint16_t>((divisor_ & 0x00FF) | (value << 8));
            } else {
                ier_ = value & kIerWritable;
                // Enabling the transmitter interrupt while THR is empty raises it at once.
                if ((ier_ & kIerTransmitterEmpty) && transmitter_.empty()) {
                    transmitterEmptyPending_ = true;
                }
            }
            break;
        case kFcr:
            writeFifoControl(value);
            break;
        case kLcr:
            lcr_ = value;
            break;
        case kMcr:
            writeModemControl(value);
            break;
        case kScr:
            if (hasScratch()) scr_ = value;
            break;
        default:  // LSR and MSR are read-only here
            break;
    }
    updateInterrupt();
}

std::uint8_t Uart::interruptIdentification() const {
    std::uint8_t fifoBits = 0;
    if (fifoEnabled_) {
        fifoBits = type_ == UartType::Uart16550A ? kIirFifoWorking : kIirFifoUnusable;
    }
    std::uint8_t source = kIirNoInterrupt;
    const bool receiveEnabled = (ier_ & kIerReceivedData) != 0;
    if ((ier_ & kIerLineStatus) && lineErrors_) {
        source = kIirLineStatus;
    } else if (receiveEnabled && fifoWorking() && receiver_.size() >= receiveTrigger_) {
        source = kIirReceivedData;
    } else if (receiveEnabled && fifoWorking() && burstOver_ && !receiver_.empty()) {
        source = kIirReceiveTimeout;
    } else if (receiveEnabled && !fifoWorking() && !receiver_.empty()) {
        source = kIirReceivedData;
    } else if ((ier_ & kIerTransmitterEmpty) && transmitterEmptyPending_) {
        source = kIirTransmitterEmpty;
    } else if ((ier_ & kIerModemStatus) && msrDeltas_) {
        source = kIirModemStatus;
    }
    return static_cast<std::uint8_t>(fifoBits | source);
}

std::uint8_t Uart::lineStatus() const {
    std::uint8_t lsr = lineErrors_;
    if (!receiver_.empty()) lsr |= kLsrDataReady;
    if (transmitter_.empty()) lsr |= kLsrThrEmpty;
    if (transmitter_.empty() && !shifting_) lsr |= kLsrTransmitterEmpty;
    return lsr;
}

std::uint8_t Uart::readReceiver() {
    if (receiver_.empty()) return lastReceived_;
    lastReceived_ = receiver_.front();
    receiver_.pop_front();
    return lastReceived_;
}

void Uart::writeTransmitter(std::uint8_t value) {
    if (transmitter_.size() >= fifoCapacity()) {
        // A full THR is overwritten; a full FIFO drops the byte.
        if (!fifoWorking()) transmitter_.back() = value;
    } else {
        transmitter_.push_back(value);
    }
    transmitterEmptyPending_ = false;
    if (!shifting_) startNextByte(std::max(scheduler_.now() * kNsPerMs, shiftDoneNs_));
    if (lineObserver_ && !loopback()) lineObserver_(LineEvent::Transmitted);
}

void Uart::writeFifoControl(std::uint8_t value) {
    if (!hasFifoControl()) return;
    const bool enable = (value & kFcrEnable) != 0;
    const bool hadTransmitData = !transmitter_.empty();
    if (enable != fifoEnabled_) {
        receiver_.clear();
        transmitter_.clear();
        fifoEnabled_ = enable;
    }
    if (enable) {
        if (value & kFcrClearReceive) receiver_.clear();
        if (value & kFcrClearTransmit) transmitter_.clear();
        receiveTrigger_ = kReceiveTriggerLevels[value >> kFcrTriggerShift];
    }
    if (hadTransmitData && transmitter_.empty()) transmitterEmptyPending_ = true;
}

void Uart::writeModemControl(std::uint8_t value) {
    mcr_ = value & kMcrWritable;
    refreshModemStatus();
    notifyControlLines();
}

// ---- modem status ----

std::uint8_t Uart::statusFromInputs() const {
    std::uint8_t status = 0;
    if (loopback()) {
        if (mcr_ & kMcrRts) status |= kMsrCts;
        if (mcr_ & kMcrDtr) status |= kMsrDsr;
        if (mcr_ & kMcrOut1) status |= kMsrRi;
        if (mcr_ & kMcrOut2) status |= kMsrDcd;
        return status;
    }
    if (inputs_.cts) status |= kMsrCts;
    if (inputs_.dsr) status |= kMsrDsr;
    if (inputs_.ri) status |= kMsrRi;
    if (inputs_.dcd) status |= kMsrDcd;
    return status;
}

void Uart::refreshModemStatus() {
    const std::uint8_t now = statusFromInputs();
    const std::uint8_t changed = now ^ msrStatus_;
    if (changed & kMsrCts) msrDeltas_ |= kMsrDeltaCts;
    if (changed & kMsrDsr) msrDeltas_ |= kMsrDeltaDsr;
    if (changed & kMsrDcd) msrDeltas_ |= kMsrDeltaDcd;
    if ((msrStatus_ & kMsrRi) && !(now & kMsrRi)) msrDeltas_ |= kMsrTrailingRi;
    msrStatus_ = now;
}

void Uart::setStatusInputs(const StatusLines& lines) {
    const std::uint8_t before = statusFromInputs();
    inputs_ = lines;
    refreshModemStatus();
    updateInterrupt();
    if (lineObserver_ && statusFromInputs() != before) lineObserver_(LineEvent::StatusChanged);
}

bool Uart::dtrOutput() const {
    return !loopback() && (mcr_ & kMcrDtr);
}
bool Uart::rtsOutput() const {
    return !loopback() && (mcr_ & kMcrRts);
}

void Uart::notifyControlLines() {
    const bool dtr = dtrOutput();
    const bool rts = rtsOutput();
    if (dtr == lastDtr_ && rts == lastRts_) return;
    lastDtr_ = dtr;
    lastRts_ = rts;
    if (peer_) peer_->controlLinesFromUart(dtr, rts);
}

// ---- data ----

void Uart::receiveFromLine(std::string_view bytes) {
    if (bytes.empty()) return;
    bytesFromLine_ += static_cast<std::uint32_t>(bytes.size());
    burstOver_ = false;
    for (char c : bytes) {
        acceptByte(static_cast<std::uint8_t>(c));
        updateInterrupt();
    }
    burstOver_ = true;
    updateInterrupt();
    if (lineObserver_) lineObserver_(LineEvent::Received);
}

void Uart::acceptByte(std::uint8_t byte) {
    if (receiver_.size() < fifoCapacity()) {
        receiver_.push_back(byte);
        return;
    }
    lineErrors_ |= kLsrOverrun;
    // Without a FIFO the new character replaces the unread one; a full FIFO keeps its content.
    if (!fifoWorking()) receiver_.back() = byte;
}

std::uint64_t Uart::characterTimeNs() const {
    const std::uint64_t dataBits = 5 + (lcr_ & kLcrWordLengthMask);
    const std::uint64_t parityBits = (lcr_ & kLcrParityEnable) ? 1 : 0;
    // In half bits, so that 1.5 stop bits are exact.
    std::uint64_t stopHalfBits = 2;
    if (lcr_ & kLcrStopBits) stopHalfBits = dataBits == 5 ? 3 : 4;
    const std::uint64_t halfBits = 2 * (1 + dataBits + parityBits) + stopHalfBits;
    const std::uint64_t divisor = divisor_ == 0 ? 0x10000 : divisor_;
    return halfBits * divisor * kNsPerSecond / (2 * kUartClockRate);
}

void Uart::startNextByte(std::uint64_t startNs) {
    if (transmitter_.empty()) return;
    shiftRegister_ = transmitter_.front();
    transmitter_.pop_front();
    shifting_ = true;
    shiftDoneNs_ = startNs + characterTimeNs();
    const std::uint64_t dueMs = (shiftDoneNs_ + kNsPerMs - 1) / kNsPerMs;
    shiftEvent_ = scheduler_.at(dueMs, [this] { shiftComplete(); });
    if (transmitter_.empty()) transmitterEmptyPending_ = true;
}

void Uart::shiftComplete() {
    shiftEvent_ = 0;
    shifting_ = false;
    const std::uint8_t byte = shiftRegister_;
    const bool looped = loopback();
    startNextByte(shiftDoneNs_);  // a waiting byte follows without a gap
    if (looped) {
        burstOver_ = false;
        acceptByte(byte);
        burstOver_ = true;
    }
    updateInterrupt();
    if (looped) return;
    ++bytesToLine_;
    if (peer_) peer_->byteFromUart(byte);
}

// ---- interrupt ----

bool Uart::interruptAsserted() const {
    if (!(mcr_ & kMcrOut2) || loopback()) return false;
    return (interruptIdentification() & kIirNoInterrupt) == 0;
}

void Uart::updateInterrupt() {
    if (inHandler_ || !interruptHandler_ || !interruptAsserted()) return;
    inHandler_ = true;
    interruptHandler_();
    inHandler_ = false;
}

}  // namespace lg
