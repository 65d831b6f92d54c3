// The Telnet Com Port Control Option (RFC 2217): its command codes, the values of its
// commands, and the line settings and modem lines a server reports.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/uart_registers.h"

namespace lg::host::rfc2217 {

// Command codes as the client sends them; the server answers with the code plus 100.
enum class ComPortCommand : std::uint8_t {
    Signature = 0,
    SetBaudRate = 1,
    SetDataSize = 2,
    SetParity = 3,
    SetStopSize = 4,
    SetControl = 5,
    NotifyLineState = 6,
    NotifyModemState = 7,
    FlowControlSuspend = 8,
    FlowControlResume = 9,
    SetLineStateMask = 10,
    SetModemStateMask = 11,
    PurgeData = 12,
};
constexpr std::uint8_t kServerCodeOffset = 100;

// A value of 0 in SET-BAUDRATE, SET-DATASIZE, SET-PARITY and SET-STOPSIZE asks for the
// current setting instead of changing it.
constexpr std::uint8_t kAskCurrent = 0;

// SET-PARITY values.
constexpr std::uint8_t kParityNone = 1;
constexpr std::uint8_t kParityOdd = 2;
constexpr std::uint8_t kParityEven = 3;
constexpr std::uint8_t kParityMark = 4;
constexpr std::uint8_t kParitySpace = 5;

// SET-STOPSIZE values.
constexpr std::uint8_t kStopOne = 1;
constexpr std::uint8_t kStopTwo = 2;
constexpr std::uint8_t kStopOneAndHalf = 3;

// SET-CONTROL values for the modem-control lines.
constexpr std::uint8_t kControlAskDtr = 7;
constexpr std::uint8_t kControlDtrOn = 8;
constexpr std::uint8_t kControlDtrOff = 9;
constexpr std::uint8_t kControlAskRts = 10;
constexpr std::uint8_t kControlRtsOn = 11;
constexpr std::uint8_t kControlRtsOff = 12;

// NOTIFY-MODEMSTATE bits: those of a UART's modem status register.
constexpr std::uint8_t kModemCd = uart::kMsrDcd;
constexpr std::uint8_t kModemRi = uart::kMsrRi;
constexpr std::uint8_t kModemDsr = uart::kMsrDsr;
constexpr std::uint8_t kModemCts = uart::kMsrCts;
constexpr std::uint8_t kModemLines = uart::kMsrStateMask;

// NOTIFY-LINESTATE bits.
constexpr std::uint8_t kLineOverrun = 0x02;
constexpr std::uint8_t kLineParityError = 0x04;
constexpr std::uint8_t kLineFramingError = 0x08;
constexpr std::uint8_t kLineBreak = 0x10;

// Every modem-line change, delta bits included: without them a change to all lines off would
// AND to zero and never be sent.
constexpr std::uint8_t kModemStateMask = 0xFF;
// Breaks and receive errors. Data ready and the transmitter-empty bits change with every byte
// and would cost a notification each; the client sees the data itself.
constexpr std::uint8_t kLineStateMask =
    kLineOverrun | kLineParityError | kLineFramingError | kLineBreak;

// What the server last said about its port; nothing where it has not said.
struct ComPortSettings {
    std::optional<std::uint32_t> baudRate;
    std::optional<std::uint8_t> dataSize;  // 5-8
    std::optional<std::uint8_t> parity;    // kParity*
    std::optional<std::uint8_t> stopSize;  // kStop*
    friend bool operator==(const ComPortSettings&, const ComPortSettings&) = default;
};

}  // namespace lg::host::rfc2217
