// A kernel's view of its serial devices laid out on disk as sysfs, procfs and /dev lay it out:
// class/tty entries with their serial-core attributes and device links, the devices with their
// driver and subsystem links (the serial core's own port and controller devices in between, as
// newer kernels have them), USB devices with their identity, /dev/serial/by-id links, and
// processes with descriptors open on devices. KernelRoots point into it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/kernel_roots.h"
#include "support/temp_dir.h"

namespace lg::test {

class FakeSysfs {
  public:
    FakeSysfs() {
        roots.sysfs = dir.file("sys");
        roots.proc = dir.file("proc");
        roots.dev = dir.file("dev");
        roots.etc = dir.file("etc");
        roots.usrLib = dir.file("usr/lib");
        std::filesystem::create_directories(roots.sysfs + "/class/tty");
        std::filesystem::create_directories(roots.proc);
        std::filesystem::create_directories(roots.dev);
    }

    struct Uart {
        const char* type;
        const char* port;
        const char* irq;
        const char* iomem = "0x0";
    };

    // A serial-core port below the device at devicePath (relative to sys/devices), served by
    // driver of bus. serialBase: the serial core's controller and port devices in between.
    void serialCorePort(const std::string& name, const Uart& uart, const std::string& devicePath,
                        const std::string& bus, const std::string& driver, bool serialBase) {
        std::string device = deviceDir(devicePath, bus, driver);
        if (serialBase) {
            device = deviceDir(devicePath + "/" + name + ":0", "serial-base", "ctrl");
            device =
                deviceDir(devicePath + "/" + name + ":0/" + name + ":0.0", "serial-base", "port");
        }
        const std::string tty = classTty(name, device);
        put(tty + "/type", std::string(uart.type) + "\n");
        put(tty + "/port", std::string(uart.port) + "\n");
        put(tty + "/irq", std::string(uart.irq) + "\n");
        put(tty + "/iomem_base", std::string(uart.iomem) + "\n");
    }

    // A USB device at usbPath (relative to sys/devices) with a tty below its first interface.
    void usbTty(const std::string& name, const std::string& usbPath, const std::string& vendor,
                const std::string& product, const std::string& serial, const std::string& bus,
                const std::string& driver, bool ttyDeviceOfItsOwn) {
        const std::string usb = roots.sysfs + "/devices/" + usbPath;
        std::filesystem::create_directories(usb);
        put(usb + "/idVendor", vendor + "\n");
        put(usb + "/idProduct", product + "\n");
        if (!serial.empty()) put(usb + "/serial", serial + "\n");
        put(usb + "/manufacturer", "Maker\n");
        put(usb + "/product", "Adapter\n");
        const std::string interface =
            usbPath + "/" + usbPath.substr(usbPath.rfind('/') + 1) + ":1.0";
        std::string device;
        if (ttyDeviceOfItsOwn) {  // usb-serial: the port is a device of its own
            deviceDir(interface, "usb", "usb-serial-generic-interface");
            device = deviceDir(interface + "/" + name, bus, driver);
        } else {  // cdc_acm serves the interface itself
            device = deviceDir(interface, bus, driver);
        }
        classTty(name, device);
    }

    // A tty with no device behind it (a virtual console).
    void virtualTty(const std::string& name) {
        std::filesystem::create_directories(roots.sysfs + "/devices/virtual/tty/" + name);
        std::filesystem::create_directory_symlink("../../devices/virtual/tty/" + name,
                                                  roots.sysfs + "/class/tty/" + name);
    }

    void byId(const std::string& link, const std::string& name) {
        std::filesystem::create_directories(roots.dev + "/serial/by-id");
        std::filesystem::create_symlink("../../" + name, roots.dev + "/serial/by-id/" + link);
    }

    // A node of the device tree: a link to target (a pty that stands in for the device).
    void deviceNode(const std::string& name, const std::string& target) {
        std::filesystem::create_symlink(target, roots.dev + "/" + name);
    }

    // A parallel port as procfs lists it (base-addr "888\t1912", irq, the claiming driver or
    // "none"), below the device at devicePath (relative to sys/devices) served by driver.
    void parallelPort(const std::string& name, const std::string& baseAddr, const std::string& irq,
                      const std::string& active, const std::string& devicePath,
                      const std::string& driver) {
        const std::string proc = roots.proc + "/sys/dev/parport/" + name;
        std::filesystem::create_directories(proc + "/devices");
        put(proc + "/base-addr", baseAddr + "\n");
        put(proc + "/irq", irq + "\n");
        put(proc + "/devices/active", active + "\n");
        const std::string device = deviceDir(devicePath, "platform", driver);
        std::filesystem::create_directories(device + "/" + name);
        std::filesystem::create_directories(roots.sysfs + "/bus/parport/devices");
        std::filesystem::create_directory_symlink(device + "/" + name,
                                                  roots.sysfs + "/bus/parport/devices/" + name);
    }

    // Process pid with its command and descriptor fd open on target (a path such as
    // "/dev/ttyUSB0"). unreadable: its descriptors cannot be listed.
    void process(int pid, const std::string& command, int fd, const std::string& target) {
        const std::string p = roots.proc + "/" + std::to_string(pid);
        std::filesystem::create_directories(p + "/fd");
        put(p + "/comm", command + "\n");
        std::filesystem::create_symlink(target, p + "/fd/" + std::to_string(fd));
    }
    void unreadableProcess(int pid) {
        const std::string p = roots.proc + "/" + std::to_string(pid);
        std::filesystem::create_directories(p);
        put(p + "/fd", "");  // not a folder: it cannot be listed, as without permission
    }

    // The kernel's release as procfs gives it, and the os-release of etc or usr/lib.
    void kernelRelease(const std::string& release) {
        std::filesystem::create_directories(roots.proc + "/sys/kernel");
        put(roots.proc + "/sys/kernel/osrelease", release);
    }
    void osRelease(const std::string& folder, const std::string& text) {
        std::filesystem::create_directories(folder);
        put(folder + "/os-release", text);
    }

    TempDir dir;
    host::KernelRoots roots;

  private:
    static void put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    // sys/devices/<path> linked to its driver and bus; returns the folder.
    std::string deviceDir(const std::string& path, const std::string& bus,
                          const std::string& driver) {
        const std::string device = roots.sysfs + "/devices/" + path;
        const std::string busDir = roots.sysfs + "/bus/" + bus;
        std::filesystem::create_directories(device);
        std::filesystem::create_directories(busDir + "/drivers/" + driver);
        std::filesystem::create_directory_symlink(busDir, device + "/subsystem");
        std::filesystem::create_directory_symlink(busDir + "/drivers/" + driver,
                                                  device + "/driver");
        return device;
    }

    // class/tty/<name>: the tty's own folder below its device, as the kernel places it.
    std::string classTty(const std::string& name, const std::string& device) {
        const std::string tty = device + "/tty/" + name;
        std::filesystem::create_directories(tty);
        std::filesystem::create_directory_symlink(device, tty + "/device");
        std::filesystem::create_directory_symlink(tty, roots.sysfs + "/class/tty/" + name);
        return tty;
    }
};

}  // namespace lg::test
