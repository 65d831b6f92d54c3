// The communications driver of the Linux host machine. COMn and LPTn are the devices that
// SYSTEM.INI [Devices] names (DeviceMap). A port is open "through us" while OpenComm holds it;
// another program holds it when it owns a live UUCP lock file. The register view
// (HostHardware) shares the ports and their watch descriptors through ports().
//
// Notifications (EnableCommNotification) are posted without threads: call poll() about 50
// times a second from the platform's scheduler while notifying(); each call looks at the
// traffic counts of the ports with notification on and posts WM_COMMNOTIFY through the poster.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/comm.h"
#include "platform/host/host_ports.h"
#include "platform/host/tty/input_arrival.h"
#include "platform/host/tty/line_change_thread.h"
#include "platform/messages.h"
#include "platform/profile.h"

namespace lg {

class HostCommDriver : public CommDriver {
  public:
    using NotificationPoster = std::function<bool(HWND, UINT, WPARAM, LPARAM)>;

    HostCommDriver(Profile& profile, std::string_view systemIniPath,
                   host::HostPortOptions options = {});
    ~HostCommDriver() override;
    HostCommDriver(const HostCommDriver&) = delete;
    HostCommDriver& operator=(const HostCommDriver&) = delete;

    // OpenComm: IE_BADID for a name that is no port; IE_HARDWARE when the device is missing, is
    // no port device or is the system console (neither is locked or opened for writing: the
    // watch's stat and read-only open decide first); IE_OPEN when another program holds it (a
    // live or unreadable lock file, EBUSY), when we hold it already, or when we may not open it.
    // The user is told once why.
    std::int16_t OpenComm(std::string_view name, std::uint16_t rxQueue,
                          std::uint16_t txQueue) override;
    std::int16_t CloseComm(std::int16_t id) override;
    // Non-blocking. -1 when the device failed and nothing was moved; IE_NOPEN when not open.
    std::int16_t ReadComm(std::int16_t id, std::uint8_t* buffer, std::int16_t size) override;
    std::int16_t WriteComm(std::int16_t id, const std::uint8_t* buffer, std::int16_t size) override;
    // The device's line settings, through our own descriptor while we hold the port and
    // through the watch descriptor otherwise; negative (DCB untouched) while the device is gone.
    std::int16_t GetCommState(std::int16_t id, DCB& dcb) override;
    const std::uint8_t* SetCommEventMask(std::int16_t id, std::uint16_t mask) override;
    // EV_RXCHAR / EV_TXEMPTY: traffic of every program on the port since the previous call
    // (kernel counts; our own reads and writes where the kernel keeps none).
    std::uint16_t GetCommEventMask(std::int16_t id, std::uint16_t mask) override;
    bool EnableCommNotification(std::int16_t id, HWND window, std::int16_t rxThreshold,
                                std::int16_t txThreshold) override;
    // GETBASEIRQ: (irq << 16) | base as the kernel knows them; negative when it does not.
    // SETDTR, CLRDTR, SETRTS, CLRRTS: TIOCMBIS / TIOCMBIC on the device (tty/control_lines.h),
    // or sent to the server of a port on the network; 0 when done, else -1 and
    // ModemControlError says why.
    std::int32_t EscapeCommFunction(std::int16_t id, std::int16_t function) override;
    std::string ModemControlError(std::int16_t id) override;
    // The kernel's byte counts of the device where its driver keeps them, else the bytes that
    // passed through us and the spied programs.
    std::optional<CommTotals> GetCommTotals(std::int16_t id) override;
    // The counts of GetCommTotals at the last rise and fall of DCD that the line watch saw
    // (WatchCommLines): read by its thread as the wait returns, or told by a device of this
    // process with the change itself. Nothing is kept while the port has no line watch.
    CarrierEdges GetCarrierEdges(std::int16_t id) override;
    // The watched device's condition (the first question opens its watch). A device that is
    // missing or no port device is also told to the user, once.
    PortCondition GetPortCondition(std::int16_t id) override;
    // Every serial device of the kernel for a COM port, every parallel port for an LPT port.
    std::string MissingDevice(std::int16_t id) override;
    PortDeviceList ListPortDevices(std::int16_t id) override;
    // Writes the port's key of SYSTEM.INI [Devices] and watches the chosen device from now on,
    // in place of a device given for this run.
    PortDeviceChange SetPortDevice(std::int16_t id, std::string_view choice) override;
    // The line watch of a serial device: a thread that waits in TIOCMIWAIT (host/
    // line_change_thread.h) and hands each change to the loop, or, for a device of this process
    // (the emulated modem on a pty), its own word of each change and of traffic. False where
    // the device can do neither (another pty, a port on the network, no descriptor watch):
    // its lines are then seen when sampled. Either way the first bytes that come in after each
    // call are told at once where the device's descriptor can be watched for input (host/
    // input_arrival.h); bytes sent are seen when sampled.
    bool WatchCommLines(std::int16_t id, HWND window) override;

    void setNotificationPoster(NotificationPoster poster) { poster_ = std::move(poster); }
    // Posts due notifications and reopens devices that went away: call it about 50 times a
    // second while notifying() and about once a second otherwise.
    void poll();
    // A window has notification on for some port.
    bool notifying() const;
    // Called when a window turns notification on, so that polling can speed up at once.
    void setNotifyingStarts(std::function<void()> call) { notifyingStarts_ = std::move(call); }

    host::HostPorts& ports() { return ports_; }

    // Another program's transfer, replayed through the comm API so that the spy's interceptors
    // see it: until endReplay, a ReadComm or WriteComm on id answers `length` bytes (copied
    // into a ReadComm's buffer when `bytes` is given) and the device is not touched.
    void beginReplay(std::int16_t id, const std::uint8_t* bytes, std::int16_t length);
    void endReplay();
    // Spied programs moved bytes on the port's device just now: its line watch tells of the
    // first traffic after each call, as it does of the bytes its descriptor shows.
    void spiedTraffic(host::PortId port, bool received, bool sent);
    // The kernel's byte counts of the port's device; nothing when its driver keeps none.
    std::optional<host::TrafficCount> kernelCount(host::PortId port);

  private:
    // Traffic is seen in two counts: the kernel's, where the device's driver keeps them, and
    // the bytes that passed through us (our own calls and the spied programs' transfers).
    struct TrafficBaseline {
        bool valid = false;
        std::uint32_t generation = 0;
        std::optional<host::TrafficCount> kernel;
        host::TrafficCount seen;
    };
    struct Replay {
        bool active = false;
        std::int16_t id = 0;
        const std::uint8_t* bytes = nullptr;
        std::int16_t length = 0;
    };
    struct Traffic {
        bool rx = false;
        bool tx = false;
    };
    struct LineWatch {
        HWND window = 0;
        const host::WatchedDevice* device = nullptr;  // the device watched
        std::uint32_t generation = 0;                 // and its watch's generation
        bool following = false;                       // the device tells us itself
        std::unique_ptr<host::LineChangeThread> thread;
        bool threadEnded = false;  // the device could not wait: no thread until a new watch
        std::unique_ptr<host::InputArrival> input;  // the first bytes in, where not followed
        int fd = -1;                                // the descriptor followed
        std::uint8_t posted = 0;                    // the lines last posted, as modem status bits
        bool receiveArmed = false;
        bool transmitArmed = false;
        std::optional<bool> carrier;  // DCD as the watch last saw it
    };
    struct PortState {
        bool open = false;
        bool locked = false;
        bool madeExclusive = false;  // TIOCEXCL is ours to clear when the port is closed
        bool letGoAtClose = false;   // the watch was opened for this open only
        std::array<std::uint8_t, kCommRecordSize> record{};
        std::uint16_t eventMask = 0;
        std::uint16_t events = 0;
        TrafficBaseline eventBaseline;
        HWND notifyWindow = 0;
        bool notifyReceive = false;
        bool notifyTransmit = false;
        TrafficBaseline notifyBaseline;
        std::string controlError;  // of the last SETDTR, CLRDTR, SETRTS or CLRRTS
        LineWatch lines;
        CarrierEdges carrierEdges;         // seen by the line watch
        std::uint32_t carrierChanges = 0;  // numbers the edges over the whole run
    };

    PortState* stateOf(std::int16_t id, host::PortId* port = nullptr);
    bool takeExclusive(int fd);
    void giveUpExclusive(host::WatchedDevice& device);
    bool heldByAnyProgram(host::PortId port, const PortState& state);
    Traffic trafficSince(host::PortId port, TrafficBaseline& baseline);
    void refreshEvents(host::PortId port, PortState& state);
    std::uint8_t modemStatus(host::PortId port);
    std::int32_t setControlLine(host::PortId port, PortState& state, std::int16_t function);
    std::string networkControlLine(host::PortId port, std::int16_t function);
    void startLineWatch(int index, host::WatchedDevice& device, int fd);
    void endLineWatch(PortState& state);
    void linesChanged(int index, int lines, LPARAM traffic,
                      std::optional<host::TrafficCount> counts);
    void followCarrier(int index, int lines, std::optional<host::TrafficCount> counts);
    // The counts of GetCommTotals, with the kernel's as read (nothing: it keeps none).
    static std::optional<CommTotals> totalsOf(const host::WatchedDevice& device,
                                              std::optional<host::TrafficCount> kernel);
    void inputArrived(int index);
    void postLines(int index, std::uint8_t status, LPARAM traffic);
    std::int16_t answerReplay(std::uint8_t* buffer, std::int16_t size);
    // Tells the user once why the port's device is no port for Lineglow, or is not there.
    void noteCondition(host::PortId port, PortCondition condition);
    // Tells the user once who holds the port, by its lock file.
    void noteHolder(host::PortId port, const std::string& path);
    // Ports on the network (SYSTEM.INI maps them to rfc2217://HOST:PORT).
    std::int16_t openNetwork(host::PortId port, PortState& state);
    PortCondition networkCondition(host::PortId port);
    Traffic networkTrafficSince(host::PortId port, TrafficBaseline& baseline);

    host::HostPorts ports_;
    std::array<PortState, kPortCount> states_{};
    struct Told {
        PortCondition condition = PortCondition::Ok;
        bool pathMissing = false;
        friend bool operator==(const Told&, const Told&) = default;
    };
    std::array<Told, kPortCount> told_{};  // what GetPortCondition last looked at
    NotificationPoster poster_;
    std::function<void()> notifyingStarts_;
    Replay replay_;
};

}  // namespace lg
