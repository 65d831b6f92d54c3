// Which programs hold which devices open: the targets of every process's /proc/PID/fd links, as
// far as this user may look at them. Nothing is opened but procfs.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "platform/host/kernel_roots.h"
#include "platform/host/tty/tty_io.h"

namespace lg::host {

struct DeviceUser {
    pid_t pid = 0;
    std::string command;  // the program's name as /proc gives it
    bool self = false;    // this program
};

struct DeviceUsers {
    std::map<std::string, std::vector<DeviceUser>> byPath;  // "/dev/ttyUSB0" -> its users
    // Every process's descriptors could be looked at; otherwise (other users' programs without
    // root) a device may be held by a program that is not listed.
    bool complete = true;
};

DeviceUsers ScanDeviceUsers(TtyIo& io, const KernelRoots& roots);

}  // namespace lg::host
