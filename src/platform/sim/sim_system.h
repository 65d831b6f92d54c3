// The emulated PC's system services: the versions it was configured with, the Windows and
// program directories given to it, and three loaded modules: the program ("lineglow.exe", at
// PROGRAMDIR/LINEGLOW.EXE), "user.exe" and the comm driver "comm.drv" (both in WINDIR/SYSTEM).
// The two system modules have version resources with the translation 040904E4 and the
// configured Windows version as "ProductVersion" and "FileVersion" (for example "3.10"); their
// files need not exist.
#pragma once

#include <string>

#include "platform/scenario/machine_config.h"
#include "platform/system.h"

namespace lg {

class SimSystem : public System {
  public:
    SimSystem(const MachineConfig& config, std::string windowsDirectory,
              std::string programDirectory);

    std::uint32_t GetVersion() override;
    std::string GetWindowsDirectory() override { return windowsDirectory_; }
    std::string GetModuleFileName(std::string_view module) override;
    std::optional<VersionBlock> GetFileVersionInfo(std::string_view path) override;

    std::string userModulePath() const;
    std::string commDriverPath() const;

  private:
    VersionNumber windows_;
    VersionNumber dos_;
    std::string windowsDirectory_;
    std::string programDirectory_;
};

// "3.10" for 3.10, "4.00" for 4.0.
std::string VersionText(const VersionNumber& version);

}  // namespace lg
