// The line settings of a tty as the driver's DCB gives them.
#pragma once

#include <termios.h>

#include <cstdint>

#include "platform/comm.h"

namespace lg::host {

// Bits per second of a termios speed code (B9600 -> 9600); 0 for B0 and unknown codes.
std::uint32_t RateOfSpeed(speed_t speed);
// The DCB BaudRate field for a rate: the CBR_ index where the driver has one (57600 is the
// driver's CBR_56000), otherwise the rate itself.
std::uint32_t BaudFieldForRate(std::uint32_t rate);
DCB DcbFromTermios(const termios& settings, std::int16_t id);

}  // namespace lg::host
