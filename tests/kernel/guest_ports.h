// The guest's ports as the tests map them: COM1 is ttyS1 on the cable, COM2 ttyS2; COM3, COM4
// and the LPT ports name nothing unless a test says otherwise. ttyS0, the guest's console, is
// never mapped.
#pragma once

#include <string>

namespace lg::test {

inline std::string GuestSystemIni(const std::string& extra = "") {
    return "[Devices]\nCOM1=/dev/ttyS1\nCOM2=/dev/ttyS2\nCOM3=/nonexistent/ttyS3\n"
           "COM4=/nonexistent/ttyS4\nLPT1=/nonexistent/parport0\nLPT2=/nonexistent/parport1\n"
           "LPT3=/nonexistent/parport2\n" +
           extra;
}

// COM1 in layout 4 (lamps read from the paint), sampled `rate` times a second (one by default).
inline std::string GuestIni(const std::string& com1Extra = "", int rate = 1) {
    return "[LineglowMonitor: Main]\nDefault Port=1\nShow Logo at Startup=0\n"
           "[LineglowMonitor on COM1]\nNewOrientation=4\nLampLook=1\nTimer Interval=" +
           std::to_string(rate) + "\n" + com1Extra;
}

}  // namespace lg::test
