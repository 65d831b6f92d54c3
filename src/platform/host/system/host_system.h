// Versions, directories and module paths of the Linux host machine: Windows 3.10 with the
// kernel release as the DOS version; described as itself, the kernel release and the
// distribution (os-release). The program's module LINEGLOW.EXE lives in the program
// directory; USER.EXE and the comm driver (the [boot] comm.drv module of SYSTEM.INI, "comm.drv"
// when that is empty) are reported in the Windows directory's SYSTEM folder with version
// resources of our own (they are not files on disk). The kernel drivers of the devices mapped
// to COM1-COM4 ("serial8250", "ftdi_sio", "cdc_acm") are loaded modules too: their file is the
// driver's folder in sysfs and their version the kernel release.
#pragma once

#include <string>

#include "platform/hardware.h"
#include "platform/host/devices/sysfs_tty.h"
#include "platform/host/host_ports.h"
#include "platform/profile.h"
#include "platform/system.h"

namespace lg {

// Lineglow's own version string, as its modules report it.
inline constexpr const char* kLineglowVersion = "1.0";

class HostSystem : public System {
  public:
    // ports: the devices behind COM1-COM4 and where sysfs is; without them no kernel driver is
    // known.
    HostSystem(Profile& profile, std::string windowsDirectory, std::string programDirectory,
               host::HostPorts* ports = nullptr);

    std::uint32_t GetVersion() override;
    std::string GetWindowsDirectory() override { return windowsDirectory_; }
    std::string GetModuleFileName(std::string_view module) override;
    std::optional<VersionBlock> GetFileVersionInfo(std::string_view path) override;
    // The kernel driver of the device mapped to COMn; empty when sysfs names none.
    std::string CommDriverModule(int comPort) override;
    bool GuidesFirstStart() override { return true; }
    std::optional<SystemDescription> DescribeSystem() override;

  private:
    host::KernelRoots roots() const;
    host::SysfsTty kernelTty(int comPort);
    // The sysfs folder of a kernel driver serving one of COM1-COM4; empty when none does.
    std::string kernelDriverPath(std::string_view driver);

    std::string commDriverModule();
    std::string userPath() const;
    std::string commDriverPath();
    std::string programPath() const;

    Profile& profile_;
    std::string windowsDirectory_;
    std::string programDirectory_;
    host::HostPorts* ports_;
};

// A version resource with translation 040904E4 and the given string values.
VersionBlock MakeVersionBlock(std::string_view productVersion, std::string_view fileVersion);

}  // namespace lg
