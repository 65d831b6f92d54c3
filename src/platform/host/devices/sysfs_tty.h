// What sysfs says about one tty (/sys/class/tty/NAME), read without opening the device: the
// serial core's attributes (UART type, I/O port, memory base, IRQ) where the port belongs to
// it, the kernel driver that serves it, and, for a USB adapter or modem, the USB device's
// vendor, product and serial number.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/kernel_roots.h"
#include "platform/host/tty/tty_io.h"

namespace lg::host {

struct UsbIdentity {
    std::string vendorId;   // "0403"
    std::string productId;  // "6001"
    std::string serial;     // empty when the device has none
    std::string manufacturer;
    std::string product;
};

struct SysfsTty {
    bool exists = false;      // sysfs has the tty at all
    bool hasDevice = false;   // a device stands behind it (not a virtual console)
    bool serialCore = false;  // it has the serial core's attributes
    int type = 0;             // PORT_*; 0 when no UART answered
    std::uint32_t ioPort = 0;
    std::uint64_t iomemBase = 0;
    int irq = 0;
    std::string driver;      // "serial8250", "serial" (PNP and PCI ports), "ftdi_sio", "cdc_acm"
    std::string driverPath;  // the driver's folder in sysfs
    bool usb = false;
    UsbIdentity usbIdentity;
};

// name: the kernel's name of the tty ("ttyS0", "ttyUSB0"). Attribute files are read through io.
SysfsTty ReadSysfsTty(TtyIo& io, const KernelRoots& roots, const std::string& name);

}  // namespace lg::host
