// The emulated PC as a scenario describes it: which UART sits at each COM port, which parallel
// ports exist, where the modem is attached, the versions the platform reports and the clock's
// start; and the lines and registers that its actions drive.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/port_numbers.h"
#include "platform/win_types.h"

namespace lg {

enum class UartType { None, Uart8250, Uart16450, Uart16550, Uart16550A };

// "8250", "16450", "16550", "16550A", "none".
const char* UartTypeName(UartType type);
// The names above, without regard to case; nothing for any other text.
std::optional<UartType> UartTypeFromName(std::string_view name);

// A port whose machine line names no base takes its standard one (platform/port_numbers.h), a
// COM port this IRQ.
constexpr std::array<std::uint8_t, kComPortCount> kStandardComIrq{4, 3, 4, 3};

// I/O addresses a parallel port takes from its base (a UART's: uart::kRegisterCount).
constexpr std::uint16_t kLptRegisterCount = 3;

struct ComPortConfig {
    UartType type = UartType::None;
    std::uint16_t base = 0;
    std::uint8_t irq = 0;
};

struct LptPortConfig {
    bool present = false;
    std::uint16_t base = 0;
};

struct VersionNumber {
    int major = 0;
    int minor = 0;  // 10 for x.10
    friend bool operator==(const VersionNumber&, const VersionNumber&) = default;
};

// The modem-status lines and parallel-port registers a scenario drives by hand.
enum class StatusLine { Cts, Dsr, Dcd, Ri };
// How a scenario drives a status line: on, off, or back to the device (auto).
enum class LineDrive { On, Off, Auto };
enum class LptRegister { Data, Status, Control };

struct MachineConfig {
    // COM1 and COM2 16550A with the standard addresses; COM3 and COM4 absent (their standard
    // addresses are kept so that naming a chip for them is enough).
    std::array<ComPortConfig, kComPortCount> com{{
        {UartType::Uart16550A, kStandardComBase[0], kStandardComIrq[0]},
        {UartType::Uart16550A, kStandardComBase[1], kStandardComIrq[1]},
        {UartType::None, kStandardComBase[2], kStandardComIrq[2]},
        {UartType::None, kStandardComBase[3], kStandardComIrq[3]},
    }};
    std::array<LptPortConfig, kLptPortCount> lpt{{
        {true, kStandardLptBase[0]},
        {false, kStandardLptBase[1]},
        {false, kStandardLptBase[2]},
    }};
    int modemPort = 1;  // COM number 1-4 the modem is attached to; 0: no modem
    VersionNumber windows{3, 10};
    VersionNumber dos{6, 22};
    // The simulated wall clock at time 0; nothing: the host's local time when the run starts.
    std::optional<DateTime> start;
    // GetTickCount at time 0 (tests start near 2^32 to see the count wrap).
    std::uint32_t tickBase = 0;
};

}  // namespace lg
