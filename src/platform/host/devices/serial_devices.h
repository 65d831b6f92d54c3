// Every serial device the kernel has: on-board and PCI UARTs (ttyS*), USB adapters (ttyUSB*),
// USB modems (ttyACM*) and any other tty that a device stands behind. For each: its names, the
// kernel driver, the UART the kernel found with its I/O port or memory base and IRQ, the USB
// vendor, product and serial number, its stable name under /dev/serial/by-id, and who has it:
// the UUCP lock, the programs that hold it open as far as /proc lets this user see, and whether
// it is the system console.
// Nothing here opens a device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/devices/device_users.h"
#include "platform/host/devices/sysfs_tty.h"
#include "platform/host/devices/uucp_lock.h"
#include "platform/host/kernel_roots.h"
#include "platform/host/tty/tty_io.h"

namespace lg::host {

struct SerialDevice {
    std::string name;        // "ttyUSB0"
    std::string devicePath;  // "/dev/ttyUSB0"
    std::string byIdPath;    // "/dev/serial/by-id/usb-FTDI_..."; empty when there is none
    std::string driver;
    bool serialCore = false;  // a UART of the serial core (ttyS*, ttyAMA*, ...)
    int uartType = 0;         // PORT_* the kernel found; 0 none
    std::uint32_t ioPort = 0;
    std::uint64_t iomemBase = 0;
    int irq = 0;
    bool usb = false;
    UsbIdentity usbIdentity;
    UucpLock::Owner lock;
    std::vector<DeviceUser> users;
    bool console = false;  // the system's console (/proc/consoles)

    bool uartFound() const { return serialCore && uartType != 0; }
};

struct SerialDeviceList {
    std::vector<SerialDevice> devices;  // in name order, ttyS2 before ttyS10
    // Every process's descriptors could be looked at; otherwise (other users' programs without
    // root) a device may be held by a program that is not listed.
    bool usersComplete = true;
};

SerialDeviceList ListSerialDevices(TtyIo& io, const KernelRoots& roots, const UucpLock& locks);

}  // namespace lg::host
