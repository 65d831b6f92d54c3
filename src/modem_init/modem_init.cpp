#include "modem_init/modem_init.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/messages.h"
#include "platform/port_numbers.h"

namespace lg {

namespace {

constexpr std::uint16_t kQueueSize = 50;
constexpr std::uint32_t kPollMs = 10;

struct VariantRule {
    std::int32_t answerWaitMs;
    const char* openFailure;
};

const VariantRule& ruleFor(InitVariant variant) {
    static constexpr VariantRule kStartup{3000, "Modem Initialization at Startup Failed!"};
    static constexpr VariantRule kOnDemand{1000, "Modem Initialization Failed!"};
    return variant == InitVariant::Startup ? kStartup : kOnDemand;
}

// Reads one byte at a time until the modem answers (or reports an error) or waitMs have
// passed. The polls are also counted, so that a clock that does not move cannot hold the
// program here.
void awaitFirstByte(CommApi& comm, Clock& clock, std::int16_t handle, std::int32_t waitMs) {
    const std::uint32_t start = clock.GetTickCount();
    const std::int32_t maxPolls = 2 * (waitMs / static_cast<std::int32_t>(kPollMs)) + 1;
    std::uint8_t byte = 0;
    for (std::int32_t poll = 0; poll < maxPolls; ++poll) {
        if (comm.ReadComm(handle, &byte, 1) != 0) return;
        if (static_cast<std::int32_t>(clock.GetTickCount() - start) >= waitMs) return;
        clock.Sleep(kPollMs);
    }
}

}  // namespace

void SendInitString(CommApi& comm, Windowing& windowing, Clock& clock, const SharedRecord& shared,
                    InitVariant variant, HWND owner) {
    const std::int16_t port = shared.state.PortNumber;
    if (port <= 0 || port >= kLptNumberBase) return;
    const VariantRule& rule = ruleFor(variant);

    const std::int16_t handle = comm.OpenComm("COM" + std::to_string(port), kQueueSize, kQueueSize);
    if (handle < 0) {
        windowing.MessageBox(owner, rule.openFailure, "Lineglow", MB_ICONEXCLAMATION);
        return;
    }
    const std::string command = shared.settings.ModemInitString + "\r\n";
    const auto length = static_cast<std::int16_t>(
        std::min<std::size_t>(command.size(), std::numeric_limits<std::int16_t>::max()));
    comm.WriteComm(handle, reinterpret_cast<const std::uint8_t*>(command.data()), length);
    awaitFirstByte(comm, clock, handle, rule.answerWaitMs);
    comm.CloseComm(handle);
}

}  // namespace lg
