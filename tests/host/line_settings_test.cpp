// Framing and rates of a tty as the DCB reports them.
#include <gtest/gtest.h>

#include "dcb_printer.h"
#include "platform/host/tty/line_settings.h"

namespace lg::host {
namespace {

termios lineOf(speed_t speed, tcflag_t framing) {
    termios t{};
    cfsetospeed(&t, speed);
    cfsetispeed(&t, speed);
    t.c_cflag |= framing;
    return t;
}

TEST(LineSettings, FramingOfTheDcb) {
    struct Case {
        tcflag_t framing;
        std::uint8_t byteSize;
        std::uint8_t parity;
        std::uint8_t stopBits;
    };
    const Case cases[] = {
        {CS8, 8, NOPARITY, ONESTOPBIT},
        {CS7 | PARENB, 7, EVENPARITY, ONESTOPBIT},
        {CS7 | PARENB | PARODD | CSTOPB, 7, ODDPARITY, TWOSTOPBITS},
        {CS8 | PARENB | PARODD | CMSPAR, 8, MARKPARITY, ONESTOPBIT},
        {CS8 | PARENB | CMSPAR, 8, SPACEPARITY, ONESTOPBIT},
        {CS6 | CMSPAR, 6, NOPARITY, ONESTOPBIT},  // stick parity without parity is none
        {CS5 | CSTOPB, 5, NOPARITY, ONE5STOPBITS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framing);
        EXPECT_EQ(DcbFromTermios(lineOf(B9600, c.framing), 2),
                  (DCB{2, CBR_9600, c.byteSize, c.parity, c.stopBits}));
    }
}

TEST(LineSettings, RatesWithoutADriverIndex) {
    EXPECT_EQ(BaudFieldForRate(0), 0);
    EXPECT_EQ(BaudFieldForRate(14400), CBR_14400);
    EXPECT_EQ(BaudFieldForRate(128000), CBR_128000);
    EXPECT_EQ(BaudFieldForRate(256000), CBR_256000);
    EXPECT_EQ(BaudFieldForRate(65535), 65535u);
    EXPECT_EQ(BaudFieldForRate(65536), 65536u);
    EXPECT_EQ(BaudFieldForRate(115200), 115200u);
    EXPECT_EQ(BaudFieldForRate(3000000), 3000000u);
    EXPECT_EQ(DcbFromTermios(lineOf(B0, CS8), 0).BaudRate, 0);
}

}  // namespace
}  // namespace lg::host
