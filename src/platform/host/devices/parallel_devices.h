// Every parallel port the kernel has (/proc/sys/dev/parport/parportN): its I/O base and IRQ, the
// driver that serves it, the parport driver that claims it at the moment (lp, ppdev) and the
// programs that hold its ppdev device open. Nothing here opens a device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/devices/device_users.h"
#include "platform/host/kernel_roots.h"
#include "platform/host/tty/tty_io.h"

namespace lg::host {

struct ParallelDevice {
    std::string name;        // "parport0"
    std::string devicePath;  // "/dev/parport0"
    std::uint32_t base = 0;  // 0: the kernel gives none
    int irq = -1;            // -1: none
    std::string driver;      // "parport_pc"; empty when sysfs does not say
    std::string claimedBy;   // "lp0", "ppdev0"; empty while nothing claims the port
    std::vector<DeviceUser> users;
};

// In number order, parport2 before parport10.
std::vector<ParallelDevice> ListParallelDevices(TtyIo& io, const KernelRoots& roots,
                                                const DeviceUsers& users);

}  // namespace lg::host
