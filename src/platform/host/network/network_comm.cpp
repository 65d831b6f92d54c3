#include "platform/host/network/network_comm.h"

#include <array>
#include <utility>

#include "platform/host/tty/line_settings.h"
#include "platform/host/tty/tty_io.h"

namespace lg::host {

using namespace rfc2217;

namespace {

constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 5> kParities{{
    {kParityNone, NOPARITY},
    {kParityOdd, ODDPARITY},
    {kParityEven, EVENPARITY},
    {kParityMark, MARKPARITY},
    {kParitySpace, SPACEPARITY},
}};

constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 3> kStopSizes{{
    {kStopOne, ONESTOPBIT},
    {kStopOneAndHalf, ONE5STOPBITS},
    {kStopTwo, TWOSTOPBITS},
}};

constexpr std::array<std::pair<std::uint8_t, int>, 4> kModemLinesOfStatus{{
    {kModemCts, kLineCts},
    {kModemDsr, kLineDsr},
    {kModemRi, kLineRi},
    {kModemCd, kLineDcd},
}};

template <std::size_t N>
std::uint8_t lookUp(const std::array<std::pair<std::uint8_t, std::uint8_t>, N>& table,
                    std::optional<std::uint8_t> code) {
    for (const auto& [from, to] : table) {
        if (code == from) return to;
    }
    return 0;
}

}  // namespace

std::int16_t NetworkCommState(NetworkPort& port, std::int16_t id, DCB& dcb) {
    std::optional<ComPortSettings> settings = port.settings();
    if (!settings || !settings->baudRate) return IE_NOPEN;
    dcb = DCB{};
    dcb.Id = static_cast<std::uint8_t>(id);
    dcb.BaudRate = BaudFieldForRate(*settings->baudRate);
    dcb.ByteSize = settings->dataSize.value_or(0);
    dcb.Parity = lookUp(kParities, settings->parity);
    dcb.StopBits = lookUp(kStopSizes, settings->stopSize);
    return 0;
}

std::optional<int> NetworkLines(const NetworkPort& port) {
    std::optional<std::uint8_t> status = port.modemStatus();
    if (!status) return std::nullopt;
    int lines = 0;
    for (const auto& [bit, line] : kModemLinesOfStatus) {
        if (*status & bit) lines |= line;
    }
    if (port.dtr().value_or(false)) lines |= kLineDtr;
    if (port.rts().value_or(false)) lines |= kLineRts;
    return lines;
}

std::uint8_t NetworkModemStatus(const NetworkPort& port) {
    return port.modemStatus().value_or(0);
}

std::int16_t NetworkRead(NetworkPort& port, std::uint8_t* buffer, std::int16_t size) {
    port.service();
    const std::size_t n = port.read(buffer, static_cast<std::size_t>(size));
    if (n == 0 && port.down()) return -1;
    return static_cast<std::int16_t>(n);
}

std::int16_t NetworkWrite(NetworkPort& port, const std::uint8_t* buffer, std::int16_t size) {
    port.service();
    if (port.down()) return -1;
    return static_cast<std::int16_t>(port.write(buffer, static_cast<std::size_t>(size)));
}

std::int32_t NetworkEscape(NetworkPort& port, std::int16_t function) {
    switch (function) {
        case SETDTR:
        case CLRDTR:
            return port.setDtr(function == SETDTR) ? 0 : -1;
        case SETRTS:
        case CLRRTS:
            return port.setRts(function == SETRTS) ? 0 : -1;
        default:
            return -1;
    }
}

}  // namespace lg::host
