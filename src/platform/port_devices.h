// The devices of the machine that a port can stand for, and moving a port to one of them: what
// the comm driver tells the user who chooses the device of the watched port.
#pragma once

#include <string>
#include <vector>

namespace lg {

// One device, described the way its user knows it. Texts are empty where the machine has
// nothing to say.
struct PortDevice {
    std::string name;        // the machine's short name: "ttyUSB0", "COM2"
    std::string label;       // a few words that tell it from the others
    std::string path;        // where it is: "/dev/ttyUSB0"
    std::string stableName;  // a name that stays the same wherever it is plugged in
    std::string hardware;    // what was found there: "UART 16550A at I/O port 0x3F8, IRQ 4"
    std::string driver;      // the driver that serves it
    std::string ports;       // the ports that stand for it now: "COM1, COM3"
    std::string use;         // who has it: "free", "locked by picocom (pid 1234)"
    std::string choice;      // what the port is mapped to when this device is chosen
    bool current = false;    // the port asked about stands for it now
    bool console = false;    // the system's console: shown, but never chosen for the user
};

struct PortDeviceList {
    std::string current;  // what the port stands for now, as it is mapped
    std::vector<PortDevice> devices;
    std::string note;  // a remark on the whole list; empty when there is none
};

struct PortDeviceChange {
    bool moved = false;  // the port stands for the chosen device now
    // For the user, in one or two sentences: why the port did not move, or, with moved set,
    // why the choice will not be there at the next start. Empty when all went well.
    std::string error;
};

}  // namespace lg
