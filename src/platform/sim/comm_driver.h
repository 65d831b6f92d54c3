// The emulated PC's communications driver. It drives the UARTs through their registers and
// their interrupt lines as a real driver would: on open it programs the line settings of the
// WIN.INI [ports] entry, enables the FIFO where it works, raises DTR and RTS and enables every
// UART interrupt; the interrupt handler moves bytes between the UART and the port's queues,
// keeps the event word and the modem-status copy of the port's record, and posts WM_COMMNOTIFY.
// Parallel ports can only be opened and closed.
//
// CloseComm drops DTR and RTS and discards what is still waiting in the transmit queue (the
// bytes already inside the UART still go out).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/comm.h"
#include "platform/core/scheduler.h"
#include "platform/profile.h"
#include "platform/scenario/machine_config.h"
#include "platform/sim/io_bus.h"
#include "platform/sim/uart.h"

namespace lg {

class SimCommDriver : public CommDriver {
  public:
    using MessagePoster = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;
    using BlockListener = std::function<void()>;

    SimCommDriver(const MachineConfig& config, IoBus& bus, Scheduler& scheduler, Profile& profile);
    ~SimCommDriver() override;
    SimCommDriver(const SimCommDriver&) = delete;
    SimCommDriver& operator=(const SimCommDriver&) = delete;

    void setMessagePoster(MessagePoster poster) { poster_ = std::move(poster); }
    // The interrupt line of the UART of COM port index (0-3).
    void serviceInterrupt(int index);
    // Called as an event of its own, once per burst, after received bytes were queued on the
    // COM port with communications id id (whoever has it open).
    void setReceiveListener(std::int16_t id, BlockListener listener);

    std::size_t receiveQueueLength(std::int16_t id) const;
    std::size_t transmitQueueLength(std::int16_t id) const;

    std::int16_t OpenComm(std::string_view name, std::uint16_t rxQueue,
                          std::uint16_t txQueue) override;
    std::int16_t CloseComm(std::int16_t id) override;
    std::int16_t ReadComm(std::int16_t id, std::uint8_t* buffer, std::int16_t size) override;
    std::int16_t WriteComm(std::int16_t id, const std::uint8_t* buffer, std::int16_t size) override;
    std::int16_t GetCommState(std::int16_t id, DCB& dcb) override;
    const std::uint8_t* SetCommEventMask(std::int16_t id, std::uint16_t mask) override;
    std::uint16_t GetCommEventMask(std::int16_t id, std::uint16_t mask) override;
    bool EnableCommNotification(std::int16_t id, HWND window, std::int16_t rxThreshold,
                                std::int16_t txThreshold) override;
    // SETDTR, CLRDTR, SETRTS and CLRRTS write the UART's modem control register, whether or
    // not the port is open; the rest need it open.
    std::int32_t EscapeCommFunction(std::int16_t id, std::int16_t function) override;
    std::string ModemControlError(std::int16_t id) override;
    // The bytes the port's UART took from and gave to the line.
    std::optional<CommTotals> GetCommTotals(std::int16_t id) override;
    // The UART's counts at the last rise and fall of its DCD input, taken in the simulated
    // millisecond of the change.
    CarrierEdges GetCarrierEdges(std::int16_t id) override;
    // The UART of COM port index (0-3), for its byte counts, its carrier and its line watch.
    void attachUart(int index, Uart* uart);
    bool WatchCommLines(std::int16_t id, HWND window) override;
    // The machine's UARTs for a COM port, its parallel ports for an LPT port. Each port is wired
    // to its own device: choosing that one changes nothing, and another cannot be chosen.
    PortDeviceList ListPortDevices(std::int16_t id) override;
    PortDeviceChange SetPortDevice(std::int16_t id, std::string_view choice) override;

  private:
    struct ComPort {
        bool open = false;
        std::deque<std::uint8_t> receive;
        std::deque<std::uint8_t> transmit;
        std::size_t receiveCapacity = 0;
        std::size_t transmitCapacity = 0;
        std::array<std::uint8_t, kCommRecordSize> record{};
        std::uint16_t eventMask = 0;
        HWND notifyWindow = 0;
        std::int16_t receiveThreshold = -1;
        std::int16_t transmitThreshold = -1;
        std::size_t transmitBurst = 1;  // bytes THR takes at once: 16 with a working FIFO
        Scheduler::EventId receiveEvent = 0;
        BlockListener listener;
        bool busy = false;      // interrupts held off
        bool deferred = false;  // an interrupt came while they were
    };

    ComPort* openCom(std::int16_t id);
    const ComPort* openCom(std::int16_t id) const;
    std::uint8_t in(int index, std::uint16_t reg);
    void out(int index, std::uint16_t reg, std::uint8_t value);
    // Runs body with the port's interrupts held off, then serves what came meanwhile.
    template <typename Body>
    void masked(int index, Body body);

    void programPort(int index);
    void runHandler(int index);
    void drainReceiver(int index);
    void fillTransmitter(int index);
    void modemStatusChanged(int index, std::uint8_t msr);
    void recordEvents(ComPort& port, std::uint16_t events);
    void receivedBlock(int index);
    void notify(int index, LPARAM what);

    MachineConfig config_;
    IoBus& bus_;
    Scheduler& scheduler_;
    Profile& profile_;
    MessagePoster poster_;
    std::array<ComPort, kComPortCount> com_;
    std::array<bool, kLptPortCount> lptOpen_{};
    std::array<bool, kComPortCount> controlError_{};
    struct LineWatch {
        HWND window = 0;
        std::uint8_t lines = 0;  // as last posted
        bool receiveArmed = false;
        bool transmitArmed = false;
    };
    struct Carrier {
        bool on = false;
        std::uint32_t changes = 0;
        CarrierEdges edges;
    };
    void lineEvent(int index, Uart::LineEvent event);
    void followCarrier(int index);

    std::array<Uart*, kComPortCount> uarts_{};
    std::array<LineWatch, kComPortCount> lineWatches_{};
    std::array<Carrier, kComPortCount> carriers_{};
};

// Communications ids: COMn is n - 1, LPTn is 127 + n.
constexpr std::int16_t kFirstLptId = 128;

}  // namespace lg
