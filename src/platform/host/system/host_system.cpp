#include "platform/host/system/host_system.h"

#include <cctype>

#include "platform/host/system/kernel_release.h"
#include "platform/host/system/os_release.h"

namespace lg {

namespace {
constexpr std::size_t kModuleNameBuffer = 50;

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

bool sameNoCase(std::string_view a, std::string_view b) {
    return upper(a) == upper(b);
}

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}
}  // namespace

VersionBlock MakeVersionBlock(std::string_view productVersion, std::string_view fileVersion) {
    VersionBlock block;
    block.values["\\VarFileInfo\\Translation"] = {0x09, 0x04, 0xE4, 0x04};
    block.values["\\StringFileInfo\\040904E4\\ProductVersion"] = bytesOf(productVersion);
    block.values["\\StringFileInfo\\040904E4\\FileVersion"] = bytesOf(fileVersion);
    return block;
}

HostSystem::HostSystem(Profile& profile, std::string windowsDirectory, std::string programDirectory,
                       host::HostPorts* ports)
    : profile_(profile),
      windowsDirectory_(std::move(windowsDirectory)),
      programDirectory_(std::move(programDirectory)),
      ports_(ports) {}

host::KernelRoots HostSystem::roots() const {
    return ports_ ? ports_->roots() : host::KernelRoots{};
}

std::uint32_t HostSystem::GetVersion() {
    const DosVersion dos = host::ParseKernelRelease(host::ReadKernelRelease(roots()));
    return MakeVersion(3, 10, dos.major, dos.minor);
}

std::optional<SystemDescription> HostSystem::DescribeSystem() {
    const host::KernelRoots where = roots();
    return SystemDescription{host::ReadKernelRelease(where), host::ReadDistribution(where)};
}

std::string HostSystem::commDriverModule() {
    std::string name = profile_.GetPrivateProfileString("boot", "comm.drv", "", kModuleNameBuffer,
                                                        windowsDirectory_ + "/SYSTEM.INI");
    return name.empty() ? "comm.drv" : name;
}

std::string HostSystem::userPath() const {
    return windowsDirectory_ + "/SYSTEM/USER.EXE";
}
std::string HostSystem::commDriverPath() {
    return windowsDirectory_ + "/SYSTEM/" + upper(commDriverModule());
}
std::string HostSystem::programPath() const {
    return programDirectory_ + "/LINEGLOW.EXE";
}

std::string HostSystem::GetModuleFileName(std::string_view module) {
    if (sameNoCase(module, "lineglow.exe")) return programPath();
    if (sameNoCase(module, "user.exe")) return userPath();
    if (!module.empty() && sameNoCase(module, commDriverModule())) return commDriverPath();
    return kernelDriverPath(module);
}

std::optional<VersionBlock> HostSystem::GetFileVersionInfo(std::string_view path) {
    if (path == programPath()) return MakeVersionBlock(kLineglowVersion, kLineglowVersion);
    if (path == userPath()) return MakeVersionBlock("3.10", "3.10");
    if (path == commDriverPath()) return MakeVersionBlock("3.10", kLineglowVersion);
    for (int n = 1; n <= kComPortCount; ++n) {
        const host::SysfsTty tty = kernelTty(n);
        if (!tty.driverPath.empty() && path == tty.driverPath) {
            const std::string release = host::ReadKernelRelease(roots());
            return MakeVersionBlock(release, release);
        }
    }
    return std::nullopt;
}

host::SysfsTty HostSystem::kernelTty(int comPort) {
    if (!ports_) return {};
    const std::string& device = ports_->map().devicePath({host::PortKind::Serial, comPort});
    return host::ReadSysfsTty(ports_->io(), ports_->roots(), host::KernelDeviceName(device));
}

std::string HostSystem::CommDriverModule(int comPort) {
    return kernelTty(comPort).driver;
}

std::string HostSystem::kernelDriverPath(std::string_view driver) {
    if (driver.empty()) return {};
    for (int n = 1; n <= kComPortCount; ++n) {
        const host::SysfsTty tty = kernelTty(n);
        if (tty.driver == driver) return tty.driverPath;
    }
    return {};
}

}  // namespace lg
