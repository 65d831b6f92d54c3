#include "platform/host/tty/line_settings.h"

#include <array>
#include <utility>

namespace lg::host {

namespace {
constexpr std::array<std::pair<speed_t, std::uint32_t>, 31> kSpeeds{{
    {B0, 0},
    {B50, 50},
    {B75, 75},
    {B110, 110},
    {B134, 134},
    {B150, 150},
    {B200, 200},
    {B300, 300},
    {B600, 600},
    {B1200, 1200},
    {B1800, 1800},
    {B2400, 2400},
    {B4800, 4800},
    {B9600, 9600},
    {B19200, 19200},
    {B38400, 38400},
    {B57600, 57600},
    {B115200, 115200},
    {B230400, 230400},
    {B460800, 460800},
    {B500000, 500000},
    {B576000, 576000},
    {B921600, 921600},
    {B1000000, 1000000},
    {B1152000, 1152000},
    {B1500000, 1500000},
    {B2000000, 2000000},
    {B2500000, 2500000},
    {B3000000, 3000000},
    {B3500000, 3500000},
    {B4000000, 4000000},
}};

constexpr std::array<std::pair<std::uint32_t, std::uint16_t>, 13> kRateIndices{{
    {110, CBR_110},
    {300, CBR_300},
    {600, CBR_600},
    {1200, CBR_1200},
    {2400, CBR_2400},
    {4800, CBR_4800},
    {9600, CBR_9600},
    {14400, CBR_14400},
    {19200, CBR_19200},
    {38400, CBR_38400},
    {57600, CBR_56000},
    {128000, CBR_128000},
    {256000, CBR_256000},
}};

constexpr std::array<std::pair<tcflag_t, std::uint8_t>, 4> kByteSizes{{
    {CS5, 5},
    {CS6, 6},
    {CS7, 7},
    {CS8, 8},
}};

std::uint8_t parityOf(tcflag_t cflag) {
    if (!(cflag & PARENB)) return NOPARITY;
    bool odd = (cflag & PARODD) != 0;
    if (cflag & CMSPAR) return odd ? MARKPARITY : SPACEPARITY;
    return odd ? ODDPARITY : EVENPARITY;
}
}  // namespace

std::uint32_t RateOfSpeed(speed_t speed) {
    for (const auto& [code, rate] : kSpeeds) {
        if (code == speed) return rate;
    }
    return 0;
}

std::uint32_t BaudFieldForRate(std::uint32_t rate) {
    for (const auto& [known, index] : kRateIndices) {
        if (known == rate) return index;
    }
    return rate;
}

DCB DcbFromTermios(const termios& settings, std::int16_t id) {
    DCB dcb;
    dcb.Id = static_cast<std::uint8_t>(id);
    dcb.BaudRate = BaudFieldForRate(RateOfSpeed(cfgetospeed(&settings)));
    for (const auto& [flag, size] : kByteSizes) {
        if ((settings.c_cflag & CSIZE) == flag) dcb.ByteSize = size;
    }
    dcb.Parity = parityOf(settings.c_cflag);
    bool twoStops = (settings.c_cflag & CSTOPB) != 0;
    // A UART sends one and a half stop bits for 5-bit characters when asked for two.
    dcb.StopBits = !twoStops ? ONESTOPBIT : dcb.ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
    return dcb;
}

}  // namespace lg::host
