// What the kernel knows of a port: the UART type it detected, the I/O base and the IRQ. For
// serial ports sysfs (/sys/class/tty/NAME/{type,port,irq}) answers without opening the device;
// so it does for USB adapters and modems, which have no UART registers, no I/O base and no
// IRQ of their own. Other devices (ptys) are asked with TIOCGSERIAL on a descriptor the caller
// already holds. Parallel ports: /proc/sys/dev/parport/NAME/{base-addr,irq}.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/kernel_roots.h"
#include "platform/host/tty/tty_io.h"

namespace lg::host {

struct KernelPort {
    bool known = false;  // the kernel answered at all
    int type = 0;        // PORT_* of the detected UART; 0 when none was found
    std::uint32_t base = 0;
    int irq = 0;
    bool fromSysfs = false;  // a serial-core port: type 0 means no UART at that base
    bool usb = false;        // a USB adapter or modem: no UART registers at all
};

// fd: a descriptor of the device for TIOCGSERIAL, or -1.
KernelPort QuerySerialPort(TtyIo& io, const KernelRoots& roots, const std::string& devicePath,
                           int fd);
KernelPort QueryParallelPort(TtyIo& io, const KernelRoots& roots, const std::string& devicePath);

// The device's name in the kernel: "ttyS0" for /dev/ttyS0 or a symlink to it.
std::string KernelDeviceName(const std::string& devicePath);
// The path, or the device it links to, lies in the device folder (/dev).
bool InDeviceFolder(const std::string& devicePath, const std::string& deviceFolder);

}  // namespace lg::host
