#include "platform/sim/sim_system.h"

#include <cstdio>

#include "platform/ascii_text.h"

namespace lg {

namespace {

const char* const kTranslationPath = "\\VarFileInfo\\Translation";
const char* const kStringTablePath = "\\StringFileInfo\\040904E4\\";
constexpr std::uint8_t kTranslation[] = {0x09, 0x04, 0xE4, 0x04};  // US English, code page 1252

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace

std::string VersionText(const VersionNumber& version) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d", version.major, version.minor);
    return text;
}

SimSystem::SimSystem(const MachineConfig& config, std::string windowsDirectory,
                     std::string programDirectory)
    : windows_(config.windows),
      dos_(config.dos),
      windowsDirectory_(std::move(windowsDirectory)),
      programDirectory_(std::move(programDirectory)) {}

std::uint32_t SimSystem::GetVersion() {
    return MakeVersion(windows_.major, windows_.minor, dos_.major, dos_.minor);
}

std::string SimSystem::userModulePath() const {
    return windowsDirectory_ + kPathSeparator + "SYSTEM" + kPathSeparator + "USER.EXE";
}

std::string SimSystem::commDriverPath() const {
    return windowsDirectory_ + kPathSeparator + "SYSTEM" + kPathSeparator + "COMM.DRV";
}

std::string SimSystem::GetModuleFileName(std::string_view module) {
    if (EqualNoCase(module, "lineglow.exe") || EqualNoCase(module, "lineglow")) {
        return programDirectory_ + kPathSeparator + "LINEGLOW.EXE";
    }
    if (EqualNoCase(module, "user.exe") || EqualNoCase(module, "user")) return userModulePath();
    if (EqualNoCase(module, "comm.drv") || EqualNoCase(module, "comm")) return commDriverPath();
    return "";
}

std::optional<VersionBlock> SimSystem::GetFileVersionInfo(std::string_view path) {
    if (!EqualNoCase(path, userModulePath()) && !EqualNoCase(path, commDriverPath())) {
        return std::nullopt;
    }
    const std::string version = VersionText(windows_);
    VersionBlock block;
    block.values[kTranslationPath] =
        std::vector<std::uint8_t>(std::begin(kTranslation), std::end(kTranslation));
    block.values[std::string(kStringTablePath) + "ProductVersion"] = Bytes(version);
    block.values[std::string(kStringTablePath) + "FileVersion"] = Bytes(version);
    return block;
}

}  // namespace lg
