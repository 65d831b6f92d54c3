// The communications driver: ports opened by name ("COM1".."COM4", "LPT1".."LPT3"), identified
// afterwards by their communications id (0-3 for COM1-COM4, 128-130 for LPT1-LPT3). OpenComm
// returns that id, so a handle and the id of a port are the same number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/port_devices.h"
#include "platform/win_types.h"

namespace lg {

// OpenComm and other results.
constexpr std::int16_t IE_BADID = -1;  // the name is no port
constexpr std::int16_t IE_OPEN = -2;   // another program holds the port
constexpr std::int16_t IE_NOPEN = -3;  // the port is not open
constexpr std::int16_t IE_MEMORY = -4;
constexpr std::int16_t IE_DEFAULT = -5;
constexpr std::int16_t IE_HARDWARE = -10;  // the port is not there
constexpr std::int16_t IE_BYTESIZE = -11;
constexpr std::int16_t IE_BAUDRATE = -12;

// Event bits of SetCommEventMask / GetCommEventMask.
constexpr std::uint16_t EV_RXCHAR = 0x0001;
constexpr std::uint16_t EV_RXFLAG = 0x0002;
constexpr std::uint16_t EV_TXEMPTY = 0x0004;
constexpr std::uint16_t EV_CTS = 0x0008;
constexpr std::uint16_t EV_DSR = 0x0010;
constexpr std::uint16_t EV_RLSD = 0x0020;
constexpr std::uint16_t EV_RING = 0x0100;

// WM_COMMNOTIFY lParam bits.
constexpr LPARAM CN_RECEIVE = 0x0001;
constexpr LPARAM CN_TRANSMIT = 0x0002;
constexpr LPARAM CN_EVENT = 0x0004;

// What a line watch (CommDriver::WatchCommLines) posts: wParam the communications id, lParam the
// modem status register's line bits (uart::kMsrStateMask, platform/uart_registers.h) in its low
// byte and, in its second byte, CN_RECEIVE and CN_TRANSMIT for traffic that began.
constexpr UINT WM_COMMLINES = 0x0400 + 0x51;  // WM_USER + 0x51
constexpr int kCommLinesTrafficShift = 8;

// EscapeCommFunction.
constexpr std::int16_t SETXOFF = 1;
constexpr std::int16_t SETXON = 2;
constexpr std::int16_t SETRTS = 3;
constexpr std::int16_t CLRRTS = 4;
constexpr std::int16_t SETDTR = 5;
constexpr std::int16_t CLRDTR = 6;
constexpr std::int16_t GETBASEIRQ = 10;

// Rate indices held in DCB::BaudRate: the values 0xFF00 to 0xFFFF.
constexpr std::uint16_t CBR_110 = 0xFF10;
constexpr std::uint16_t CBR_300 = 0xFF11;
constexpr std::uint16_t CBR_600 = 0xFF12;
constexpr std::uint16_t CBR_1200 = 0xFF13;
constexpr std::uint16_t CBR_2400 = 0xFF14;
constexpr std::uint16_t CBR_4800 = 0xFF15;
constexpr std::uint16_t CBR_9600 = 0xFF16;
constexpr std::uint16_t CBR_14400 = 0xFF17;
constexpr std::uint16_t CBR_19200 = 0xFF18;
constexpr std::uint16_t CBR_38400 = 0xFF1B;
constexpr std::uint16_t CBR_56000 = 0xFF1F;
constexpr std::uint16_t CBR_128000 = 0xFF23;
constexpr std::uint16_t CBR_256000 = 0xFF27;

constexpr bool IsRateIndex(std::uint32_t baudRate) {
    return (baudRate & 0xFFFFFF00u) == 0xFF00u;
}

// Parity and stop-bit codes of the DCB.
constexpr std::uint8_t NOPARITY = 0;
constexpr std::uint8_t ODDPARITY = 1;
constexpr std::uint8_t EVENPARITY = 2;
constexpr std::uint8_t MARKPARITY = 3;
constexpr std::uint8_t SPACEPARITY = 4;
constexpr std::uint8_t ONESTOPBIT = 0;
constexpr std::uint8_t ONE5STOPBITS = 1;
constexpr std::uint8_t TWOSTOPBITS = 2;

// Device control block: the fields the program reads. BaudRate is 32 bits wide so that the
// rates of Linux ports (USB adapters run at up to 3000000 bps and more) fit as they are.
struct DCB {
    std::uint8_t Id = 0;
    std::uint32_t BaudRate = 0;  // bits per second, or a CBR_ index
    std::uint8_t ByteSize = 0;
    std::uint8_t Parity = 0;
    std::uint8_t StopBits = 0;
    friend bool operator==(const DCB&, const DCB&) = default;
};

// What the driver can say about the device behind a port, for the user: Ok while the port's
// lines can be read; otherwise why they cannot. The program shows the text of a condition that
// is not Ok in place of the port's line settings.
enum class PortCondition : std::uint8_t {
    Ok,
    NoDevice,       // nothing stands behind the port (no device node, or none mapped)
    NotATty,        // the device is not a port device (a file, /dev/null, a FIFO, a directory)
    NoPermission,   // the user may not open the device
    Gone,           // the device went away while it was watched
    LinesUnknown,   // the device answers, but it cannot tell its modem lines
    Connecting,     // a port on the network: the connection to its server is being made
    ServerDown,     // a port on the network: its server cannot be reached or dropped us
    SystemConsole,  // the device is the system's console, which Lineglow never opens
};

// The bytes every program has received and sent on a port, as the driver counts them (wrapping
// at 2^32). The counts of one epoch go on from each other; a new epoch (the counts come from
// elsewhere now, the device was opened afresh) starts them anew.
struct CommTotals {
    std::uint32_t received = 0;
    std::uint32_t sent = 0;
    std::uint32_t epoch = 0;
};

// The byte counts of a port at a change of its carrier (DCD), taken by the driver as the change
// happened: what the line had carried up to that moment.
struct CarrierEdge {
    std::uint32_t number = 0;  // grows with every change of the carrier the driver saw; 0: none
    CommTotals totals;
};

// The last rise and the last fall of a port's carrier that the driver saw as they happened.
struct CarrierEdges {
    CarrierEdge rise;
    CarrierEdge fall;
};

// A few words for the caption and the panel: "no device", "lines unknown", ...
constexpr const char* PortConditionText(PortCondition condition) {
    switch (condition) {
        case PortCondition::Ok:
            return "";
        case PortCondition::NoDevice:
            return "no device";
        case PortCondition::NotATty:
            return "not a port";
        case PortCondition::NoPermission:
            return "no permission";
        case PortCondition::Gone:
            return "device gone";
        case PortCondition::LinesUnknown:
            return "lines unknown";
        case PortCondition::Connecting:
            return "connecting";
        case PortCondition::ServerDown:
            return "server down";
        case PortCondition::SystemConsole:
            return "system console";
    }
    return "";
}

// Layout of the driver's per-port record that SetCommEventMask points at: the event word at
// offset 0 and the driver's copy of the modem status register at offset 35.
constexpr int kCommRecordSize = 40;
constexpr int kCommRecordMsrOffset = 35;

// The driver itself. ReadComm and WriteComm here are the driver's own entry points; callers go
// through CommApi (comm_api.h), which routes them through the patchable entry bytes.
class CommDriver {
  public:
    virtual ~CommDriver() = default;

    // id on success; IE_BADID, IE_OPEN or IE_HARDWARE (or another negative error).
    virtual std::int16_t OpenComm(std::string_view name, std::uint16_t rxQueue,
                                  std::uint16_t txQueue) = 0;
    // 0 on success, negative when the id is not open.
    virtual std::int16_t CloseComm(std::int16_t id) = 0;
    // Bytes read (0 when none waits); negative of the count on error.
    virtual std::int16_t ReadComm(std::int16_t id, std::uint8_t* buffer, std::int16_t size) = 0;
    virtual std::int16_t WriteComm(std::int16_t id, const std::uint8_t* buffer,
                                   std::int16_t size) = 0;
    // 0 and the DCB filled; negative (DCB untouched) when the driver cannot read the port's
    // settings (the emulated PC's driver only while a program holds the port open; the host's
    // whenever the device is there).
    virtual std::int16_t GetCommState(std::int16_t id, DCB& dcb) = 0;
    // The port's record (kCommRecordSize bytes; event word first, MSR copy at offset 35) while
    // any program holds the port open; nullptr otherwise. Sets the event mask of the port.
    virtual const std::uint8_t* SetCommEventMask(std::int16_t id, std::uint16_t mask) = 0;
    // Returns the event bits of mask that occurred and clears them.
    virtual std::uint16_t GetCommEventMask(std::int16_t id, std::uint16_t mask) = 0;
    // window 0 switches notification off. Non-zero on success.
    virtual bool EnableCommNotification(std::int16_t id, HWND window, std::int16_t rxThreshold,
                                        std::int16_t txThreshold) = 0;
    // GETBASEIRQ: high word the IRQ, low word the base address; negative on failure.
    // SETDTR, CLRDTR, SETRTS, CLRRTS: the line of the port's device is raised or dropped, 0 when
    // done. They work on every port that has a device, whether or not a program holds it open,
    // so that the watching program can set the lines of the port it watches; a port that
    // nobody holds keeps what was set until a program opens or closes it.
    virtual std::int32_t EscapeCommFunction(std::int16_t id, std::int16_t function) = 0;
    // Why the last SETDTR, CLRDTR, SETRTS or CLRRTS on this port failed, in the user's words,
    // naming the device and, where another program keeps it from us, that program; empty
    // when it did not fail.
    virtual std::string ModemControlError(std::int16_t id) {
        (void)id;
        return {};
    }
    // The line watch of a serial port, whether or not a program holds it: from now on the driver
    // posts WM_COMMLINES to window as soon as it sees CTS, DSR, DCD or RI change, and once for
    // the first traffic in each direction after each call (so a caller that asks again at every
    // sample hears of the first byte of each burst). Window 0 ends it. False when the driver
    // cannot watch the port so: its lines are then seen only when sampled.
    virtual bool WatchCommLines(std::int16_t id, HWND window) {
        (void)id;
        (void)window;
        return false;
    }
    // The byte counts of a serial port, whether or not a program holds it; nothing where the
    // driver cannot count them.
    virtual std::optional<CommTotals> GetCommTotals(std::int16_t id) {
        (void)id;
        return std::nullopt;
    }
    // The port's counts at the last rise and fall of its carrier, where the driver follows the
    // carrier as it changes and counts the port's bytes (GetCommTotals); numbers 0 otherwise,
    // and the caller takes the counts when it sees the change itself.
    virtual CarrierEdges GetCarrierEdges(std::int16_t id) {
        (void)id;
        return {};
    }
    // The condition of the device behind the port with this id; a driver whose ports are
    // always what they claim to be answers Ok.
    virtual PortCondition GetPortCondition(std::int16_t id) {
        (void)id;
        return PortCondition::Ok;
    }
    // The device the port stands for when nothing at all is at its path (no device node);
    // empty while something is there, while the port stands for no device, and for a driver
    // whose ports are wired to their devices. Asks quietly: the user is told nothing.
    virtual std::string MissingDevice(std::int16_t id) {
        (void)id;
        return {};
    }
    // The devices of the port's kind (serial for a COM id, parallel for an LPT id) that the
    // port could stand for. A driver whose ports are wired to their devices has none to offer.
    virtual PortDeviceList ListPortDevices(std::int16_t id) {
        (void)id;
        return {};
    }
    // Moves the port to the device of a PortDevice::choice of ListPortDevices, from now on and
    // for the next start.
    virtual PortDeviceChange SetPortDevice(std::int16_t id, std::string_view choice) {
        (void)id;
        (void)choice;
        return {false, "The ports of this machine cannot be moved to another device."};
    }
};

}  // namespace lg
