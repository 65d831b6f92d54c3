#include "platform/sim/comm_driver.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/ascii_text.h"
#include "platform/messages.h"
#include "platform/sim/line_settings.h"
#include "platform/uart_registers.h"

namespace lg {

using namespace uart;

namespace {

constexpr int kMaxHandlerRounds = 64;
constexpr int kMaxHandlerPasses = 8;
constexpr std::size_t kPortsValueBuffer = 50;
constexpr std::uint8_t kFifoOnAndCleared = kFcrEnable | kFcrClearReceive | kFcrClearTransmit;
constexpr std::uint8_t kModemControlOpen = kMcrDtr | kMcrRts | kMcrOut2;

struct PortName {
    bool parallel = false;
    int index = 0;  // 0-based
};

// "COM1".."COM4", "LPT1".."LPT3", in any case.
std::optional<PortName> ParsePortName(std::string_view name) {
    if (name.size() != 4) return std::nullopt;
    const std::string_view prefix = name.substr(0, 3);
    const int number = name[3] - '0';
    if (EqualNoCase(prefix, "COM") && IsComPortNumber(number)) {
        return PortName{false, number - 1};
    }
    if (EqualNoCase(prefix, "LPT") && number >= 1 && number <= kLptPortCount) {
        return PortName{true, number - 1};
    }
    return std::nullopt;
}

std::uint16_t EventWord(const std::array<std::uint8_t, kCommRecordSize>& record) {
    return static_cast<std::uint16_t>(record[0] | (record[1] << 8));
}

void SetEventWord(std::array<std::uint8_t, kCommRecordSize>& record, std::uint16_t word) {
    record[0] = static_cast<std::uint8_t>(word & 0xFF);
    record[1] = static_cast<std::uint8_t>(word >> 8);
}

}  // namespace

SimCommDriver::SimCommDriver(const MachineConfig& config, IoBus& bus, Scheduler& scheduler,
                             Profile& profile)
    : config_(config), bus_(bus), scheduler_(scheduler), profile_(profile) {}

SimCommDriver::~SimCommDriver() {
    for (ComPort& port : com_) scheduler_.cancel(port.receiveEvent);
}

SimCommDriver::ComPort* SimCommDriver::openCom(std::int16_t id) {
    if (id < 0 || id >= kComPortCount || !com_[id].open) return nullptr;
    return &com_[id];
}

const SimCommDriver::ComPort* SimCommDriver::openCom(std::int16_t id) const {
    if (id < 0 || id >= kComPortCount || !com_[id].open) return nullptr;
    return &com_[id];
}

std::uint8_t SimCommDriver::in(int index, std::uint16_t reg) {
    return bus_.read(static_cast<std::uint16_t>(config_.com[index].base + reg));
}

void SimCommDriver::out(int index, std::uint16_t reg, std::uint8_t value) {
    bus_.write(static_cast<std::uint16_t>(config_.com[index].base + reg), value);
}

template <typename Body>
void SimCommDriver::masked(int index, Body body) {
    ComPort& port = com_[index];
    const bool wasBusy = port.busy;
    port.busy = true;
    body();
    port.busy = wasBusy;
    if (!wasBusy && port.deferred) serviceInterrupt(index);
}

// ---- open and close ----

std::int16_t SimCommDriver::OpenComm(std::string_view name, std::uint16_t rxQueue,
                                     std::uint16_t txQueue) {
    const auto port = ParsePortName(name);
    if (!port) return IE_BADID;
    if (port->parallel) {
        if (!config_.lpt[port->index].present) return IE_HARDWARE;
        if (lptOpen_[port->index]) return IE_OPEN;
        lptOpen_[port->index] = true;
        return static_cast<std::int16_t>(kFirstLptId + port->index);
    }
    const int index = port->index;
    if (config_.com[index].type == UartType::None) return IE_HARDWARE;
    ComPort& com = com_[index];
    if (com.open) return IE_OPEN;

    scheduler_.cancel(com.receiveEvent);
    BlockListener listener = std::move(com.listener);
    com = ComPort{};
    com.listener = std::move(listener);
    com.receiveCapacity = rxQueue;
    com.transmitCapacity = txQueue;
    masked(index, [&] {
        programPort(index);
        com.open = true;
        com.deferred = true;  // serve whatever is pending from before
    });
    return static_cast<std::int16_t>(index);
}

void SimCommDriver::programPort(int index) {
    out(index, kIer, 0);
    const std::string key = "COM" + std::to_string(index + 1) + ":";
    const LineSettings settings =
        ParsePortsValue(profile_.GetProfileString("ports", key, "", kPortsValueBuffer));
    const std::uint16_t divisor = DivisorForRate(settings.baudRate);
    const std::uint8_t lineControl = LineControlFor(settings);
    out(index, kLcr, kLcrDivisorLatch);
    out(index, kDll, static_cast<std::uint8_t>(divisor & 0xFF));
    out(index, kDlm, static_cast<std::uint8_t>(divisor >> 8));
    out(index, kLcr, lineControl);
    // The FIFO is used only where the chip reports it working.
    out(index, kFcr, kFifoOnAndCleared);
    if ((in(index, kIir) & kIirFifoMask) != kIirFifoWorking) out(index, kFcr, 0);
    for (std::size_t i = 0; i <= kFifoDepth && (in(index, kLsr) & kLsrDataReady); ++i) {
        in(index, kRbr);
    }
    in(index, kIir);
    com_[index].record[kCommRecordMsrOffset] = in(index, kMsr);
    out(index, kMcr, kModemControlOpen);
    out(index, kIer, kIerWritable);
}

std::int16_t SimCommDriver::CloseComm(std::int16_t id) {
    if (id >= kFirstLptId && id < kFirstLptId + kLptPortCount) {
        bool& open = lptOpen_[id - kFirstLptId];
        if (!open) return IE_NOPEN;
        open = false;
        return 0;
    }
    ComPort* port = openCom(id);
    if (!port) return IE_NOPEN;
    port->open = false;
    scheduler_.cancel(port->receiveEvent);
    port->receiveEvent = 0;
    port->receive.clear();
    port->transmit.clear();
    port->notifyWindow = 0;
    port->eventMask = 0;
    masked(id, [&] {
        out(id, kIer, 0);
        out(id, kMcr, 0);
    });
    return 0;
}

// ---- interrupts ----

void SimCommDriver::serviceInterrupt(int index) {
    ComPort& port = com_[index];
    if (!port.open) return;
    if (port.busy) {
        port.deferred = true;
        return;
    }
    port.busy = true;
    for (int pass = 0; pass < kMaxHandlerPasses && port.open; ++pass) {
        port.deferred = false;
        runHandler(index);
        if (!port.deferred) break;
    }
    port.busy = false;
}

void SimCommDriver::runHandler(int index) {
    ComPort& port = com_[index];
    for (int round = 0; round < kMaxHandlerRounds && port.open; ++round) {
        const std::uint8_t iir = in(index, kIir);
        if (iir & kIirNoInterrupt) return;
        port.transmitBurst = (iir & kIirFifoMask) == kIirFifoWorking ? kFifoDepth : 1;
        switch (iir & kIirSourceMask) {
            case kIirLineStatus:
                in(index, kLsr);
                break;
            case kIirReceivedData:
            case kIirReceiveTimeout:
                drainReceiver(index);
                break;
            case kIirTransmitterEmpty:
                fillTransmitter(index);
                break;
            default:
                modemStatusChanged(index, in(index, kMsr));
                break;
        }
    }
}

void SimCommDriver::drainReceiver(int index) {
    ComPort& port = com_[index];
    bool any = false;
    for (std::size_t i = 0; i <= kFifoDepth && (in(index, kLsr) & kLsrDataReady); ++i) {
        const std::uint8_t byte = in(index, kRbr);
        if (port.receive.size() < port.receiveCapacity) port.receive.push_back(byte);
        any = true;
    }
    if (!any) return;
    recordEvents(port, EV_RXCHAR);
    if (port.receiveEvent == 0) {
        port.receiveEvent = scheduler_.after(0, [this, index] { receivedBlock(index); });
    }
}

void SimCommDriver::fillTransmitter(int index) {
    ComPort& port = com_[index];
    if (port.transmit.empty()) return;
    const std::size_t before = port.transmit.size();
    for (std::size_t n = 0; n < port.transmitBurst && !port.transmit.empty(); ++n) {
        const std::uint8_t byte = port.transmit.front();
        port.transmit.pop_front();
        out(index, kThr, byte);
    }
    const std::size_t after = port.transmit.size();
    if (after == 0) recordEvents(port, EV_TXEMPTY);
    const auto threshold = static_cast<std::size_t>(port.transmitThreshold);
    if (port.transmitThreshold >= 0 && before >= threshold && after < threshold) {
        notify(index, CN_TRANSMIT);
    }
}

void SimCommDriver::modemStatusChanged(int index, std::uint8_t msr) {
    ComPort& port = com_[index];
    const std::uint8_t previous = port.record[kCommRecordMsrOffset];
    port.record[kCommRecordMsrOffset] = msr;
    const std::uint8_t changed = static_cast<std::uint8_t>((previous ^ msr) & kMsrStateMask);
    std::uint16_t events = 0;
    if ((changed & kMsrCts) || (msr & kMsrDeltaCts)) events |= EV_CTS;
    if ((changed & kMsrDsr) || (msr & kMsrDeltaDsr)) events |= EV_DSR;
    if ((changed & kMsrDcd) || (msr & kMsrDeltaDcd)) events |= EV_RLSD;
    if (((msr & kMsrRi) && !(previous & kMsrRi)) || (msr & kMsrTrailingRi)) events |= EV_RING;
    recordEvents(port, events);
}

void SimCommDriver::recordEvents(ComPort& port, std::uint16_t events) {
    SetEventWord(port.record, EventWord(port.record) | (events & port.eventMask));
}

void SimCommDriver::receivedBlock(int index) {
    ComPort& port = com_[index];
    port.receiveEvent = 0;
    if (!port.open) return;
    if (port.receiveThreshold >= 0 &&
        port.receive.size() >= static_cast<std::size_t>(port.receiveThreshold)) {
        notify(index, CN_RECEIVE);
    }
    if (port.listener) port.listener();
}

void SimCommDriver::notify(int index, LPARAM what) {
    const ComPort& port = com_[index];
    if (port.notifyWindow == 0 || !poster_) return;
    poster_(port.notifyWindow, WM_COMMNOTIFY, static_cast<WPARAM>(index), what);
}

// ---- data ----

std::int16_t SimCommDriver::ReadComm(std::int16_t id, std::uint8_t* buffer, std::int16_t size) {
    if (id >= kFirstLptId && id < kFirstLptId + kLptPortCount) {
        return lptOpen_[id - kFirstLptId] ? 0 : IE_NOPEN;
    }
    ComPort* port = openCom(id);
    if (!port) return IE_NOPEN;
    if (!buffer || size <= 0) return 0;
    const std::size_t count = std::min(static_cast<std::size_t>(size), port->receive.size());
    std::copy_n(port->receive.begin(), count, buffer);
    port->receive.erase(port->receive.begin(), port->receive.begin() + static_cast<long>(count));
    return static_cast<std::int16_t>(count);
}

std::int16_t SimCommDriver::WriteComm(std::int16_t id, const std::uint8_t* buffer,
                                      std::int16_t size) {
    if (id >= kFirstLptId && id < kFirstLptId + kLptPortCount) {
        return lptOpen_[id - kFirstLptId] ? 0 : IE_NOPEN;
    }
    ComPort* port = openCom(id);
    if (!port) return IE_NOPEN;
    if (!buffer || size <= 0) return 0;
    const std::size_t room =
        port->transmitCapacity - std::min(port->transmitCapacity, port->transmit.size());
    const std::size_t count = std::min(static_cast<std::size_t>(size), room);
    port->transmit.insert(port->transmit.end(), buffer, buffer + count);
    masked(id, [&] {
        if (in(id, kLsr) & kLsrThrEmpty) fillTransmitter(id);
    });
    // Not everything fitted: the negative of what was taken, as the driver reports an error.
    const auto taken = static_cast<std::int16_t>(count);
    return count == static_cast<std::size_t>(size) ? taken : static_cast<std::int16_t>(-taken);
}

// ---- state and events ----

std::int16_t SimCommDriver::GetCommState(std::int16_t id, DCB& dcb) {
    if (!openCom(id)) return IE_NOPEN;
    std::uint16_t divisor = 0;
    std::uint8_t lineControl = 0;
    masked(id, [&] {
        lineControl = in(id, kLcr);
        out(id, kLcr, static_cast<std::uint8_t>(lineControl | kLcrDivisorLatch));
        divisor = static_cast<std::uint16_t>(in(id, kDll) | (in(id, kDlm) << 8));
        out(id, kLcr, lineControl);
    });
    dcb = DcbFromRegisters(id, divisor, lineControl);
    return 0;
}

const std::uint8_t* SimCommDriver::SetCommEventMask(std::int16_t id, std::uint16_t mask) {
    ComPort* port = openCom(id);
    if (!port) return nullptr;
    port->eventMask = mask;
    return port->record.data();
}

std::uint16_t SimCommDriver::GetCommEventMask(std::int16_t id, std::uint16_t mask) {
    ComPort* port = openCom(id);
    if (!port) return 0;
    const std::uint16_t word = EventWord(port->record);
    SetEventWord(port->record, static_cast<std::uint16_t>(word & ~mask));
    return word & mask;
}

bool SimCommDriver::EnableCommNotification(std::int16_t id, HWND window, std::int16_t rxThreshold,
                                           std::int16_t txThreshold) {
    ComPort* port = openCom(id);
    if (!port) return false;
    port->notifyWindow = window;
    port->receiveThreshold = rxThreshold;
    port->transmitThreshold = txThreshold;
    return true;
}

std::int32_t SimCommDriver::EscapeCommFunction(std::int16_t id, std::int16_t function) {
    const bool hasUart = id >= 0 && id < kComPortCount && config_.com[id].type != UartType::None;
    if (function == GETBASEIRQ) {
        if (!hasUart) return -1;
        const ComPortConfig& port = config_.com[id];
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(port.irq) << 16) | port.base);
    }
    std::uint8_t set = 0;
    std::uint8_t clear = 0;
    switch (function) {
        case SETDTR:
            set = kMcrDtr;
            break;
        case CLRDTR:
            clear = kMcrDtr;
            break;
        case SETRTS:
            set = kMcrRts;
            break;
        case CLRRTS:
            clear = kMcrRts;
            break;
        case SETXOFF:
        case SETXON:
            return openCom(id) ? 0 : IE_NOPEN;
        default:
            return -1;
    }
    // The lines can be set whether or not a program holds the port: the bits go into the
    // UART's modem control register either way.
    if (!hasUart) {
        if (id >= 0 && id < kComPortCount) controlError_[id] = true;
        return IE_HARDWARE;
    }
    controlError_[id] = false;
    masked(id, [&] {
        const std::uint8_t mcr = in(id, kMcr);
        out(id, kMcr, static_cast<std::uint8_t>((mcr | set) & ~clear));
    });
    return 0;
}

std::string SimCommDriver::ModemControlError(std::int16_t id) {
    if (id < 0 || id >= kComPortCount || !controlError_[id]) return {};
    return "COM" + std::to_string(id + 1) + " has no UART on this machine";
}

void SimCommDriver::attachUart(int index, Uart* uart) {
    uarts_[index] = uart;
    carriers_[index] = Carrier{(uart->statusLines() & kMsrDcd) != 0, 0, {}};
    uart->setLineObserver([this, index](Uart::LineEvent event) { lineEvent(index, event); });
}

void SimCommDriver::followCarrier(int index) {
    Carrier& carrier = carriers_[index];
    const bool on = (uarts_[index]->statusLines() & kMsrDcd) != 0;
    if (on == carrier.on) return;
    carrier.on = on;
    CarrierEdge& edge = on ? carrier.edges.rise : carrier.edges.fall;
    edge.number = ++carrier.changes;
    edge.totals = *GetCommTotals(static_cast<std::int16_t>(index));
}

CarrierEdges SimCommDriver::GetCarrierEdges(std::int16_t id) {
    if (id < 0 || id >= kComPortCount || !uarts_[id]) return {};
    return carriers_[id].edges;
}

bool SimCommDriver::WatchCommLines(std::int16_t id, HWND window) {
    if (id < 0 || id >= kComPortCount || !uarts_[id] || !poster_) return false;
    LineWatch& watch = lineWatches_[id];
    if (watch.window != window) watch.lines = uarts_[id]->statusLines();
    watch.window = window;
    watch.receiveArmed = watch.transmitArmed = window != 0;
    return true;
}

// Posted in the simulated millisecond of the change, so that the program hears of it before
// time moves on.
void SimCommDriver::lineEvent(int index, Uart::LineEvent event) {
    if (event == Uart::LineEvent::StatusChanged) followCarrier(index);
    LineWatch& watch = lineWatches_[index];
    if (watch.window == 0) return;
    const std::uint8_t lines = uarts_[index]->statusLines();
    LPARAM traffic = 0;
    if (event == Uart::LineEvent::Received && watch.receiveArmed) {
        traffic = CN_RECEIVE;
        watch.receiveArmed = false;
    }
    if (event == Uart::LineEvent::Transmitted && watch.transmitArmed) {
        traffic = CN_TRANSMIT;
        watch.transmitArmed = false;
    }
    if (lines == watch.lines && traffic == 0) return;
    watch.lines = lines;
    poster_(watch.window, WM_COMMLINES, static_cast<WPARAM>(index),
            static_cast<LPARAM>(lines | (traffic << kCommLinesTrafficShift)));
}

std::optional<CommTotals> SimCommDriver::GetCommTotals(std::int16_t id) {
    if (id < 0 || id >= kComPortCount || !uarts_[id]) return std::nullopt;
    return CommTotals{uarts_[id]->bytesFromLine(), uarts_[id]->bytesToLine(), 0};
}

void SimCommDriver::setReceiveListener(std::int16_t id, BlockListener listener) {
    if (id >= 0 && id < kComPortCount) com_[id].listener = std::move(listener);
}

std::size_t SimCommDriver::receiveQueueLength(std::int16_t id) const {
    const ComPort* port = openCom(id);
    return port ? port->receive.size() : 0;
}

std::size_t SimCommDriver::transmitQueueLength(std::int16_t id) const {
    const ComPort* port = openCom(id);
    return port ? port->transmit.size() : 0;
}

}  // namespace lg
