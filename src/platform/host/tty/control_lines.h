// DTR and RTS of a watched serial device, raised and dropped at the user's command. The change
// goes through our own descriptor while we hold the port; otherwise through the watch
// descriptor (without a lock file, nothing else set through it), so that it works while a
// terminal program holds the port too. No descriptor is opened for it: every open of a tty
// raises DTR and RTS. What such an open would refuse is refused the same way: a user who may
// not write to the device, and another program's exclusive hold (TIOCEXCL) unless we are root.
#pragma once

#include <string>

#include "platform/host/devices/user_accounts.h"
#include "platform/host/tty/tty_io.h"
#include "platform/host/tty/watched_device.h"

namespace lg::host {

struct ControlLineRequest {
    int lines = 0;  // kLineDtr, kLineRts
    bool on = false;
    std::string portName;       // "COM1", for messages
    std::string systemIniPath;  // where the ports are mapped, for messages
    std::string procRoot = "/proc";
    const UserAccounts* accounts = nullptr;  // for advice when the device may not be opened
};

// Empty when the lines were set; otherwise why not, in the user's words (naming the device,
// and the program that holds it when that program keeps us from opening it).
std::string SetControlLines(TtyIo& io, WatchedDevice& device, const ControlLineRequest& request);

}  // namespace lg::host
