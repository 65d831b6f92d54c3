// The guest's ports as the tests map them: COM1 is ttyS1 on the cable, COM2 ttyS2; COM3, COM4
// and the LPT ports name nothing unless a test says otherwise. ttyS0, the guest's console, is
// never mapped.
#pragma once

#include <string>

#include "support/ini_text.h"

namespace lg::test {

// A path where the guest has no device, for the ports a test does not use.
inline constexpr const char* kNoGuestDevice = "/nonexistent/port";

inline DevicesSection GuestDevices() {
    return DevicesSection()
        .map("COM1", "/dev/ttyS1")
        .map("COM2", "/dev/ttyS2")
        .map("COM3", "/nonexistent/ttyS3")
        .map("COM4", "/nonexistent/ttyS4")
        .map("LPT1", "/nonexistent/parport0")
        .map("LPT2", "/nonexistent/parport1")
        .map("LPT3", "/nonexistent/parport2");
}

inline std::string GuestSystemIni() {
    return GuestDevices().text();
}

// COM1 in layout 4 (lamps read from the paint), sampled `rate` times a second (one by default).
inline std::string GuestIni(const std::string& com1Extra = "", int rate = 1) {
    return MainSection(1) + PortSection("COM1", "NewOrientation=4\nLampLook=1\nTimer Interval=" +
                                                    std::to_string(rate) + "\n" + com1Extra);
}

}  // namespace lg::test
