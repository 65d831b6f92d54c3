#include "portinfo/ini_readings.h"

#include "portinfo/ini_values.h"

namespace lg {

namespace {

constexpr std::size_t kValueBuffer = 50;
constexpr const char* kEnhancedSection = "386Enh";
constexpr const char* kBaseNotSet = "X";
constexpr const char* kIrqNotSet = " - ";
constexpr const char* kFifoNotSet = "99";

std::string comKey(int n, const char* suffix) {
    return "COM" + std::to_string(n) + suffix;
}

}  // namespace

std::string SystemIniPath(System& system) {
    return system.GetWindowsDirectory() + kPathSeparator + "SYSTEM.INI";
}

std::string ReadComIrqSharing(Profile& profile, const std::string& systemIni) {
    return profile.GetPrivateProfileString(kEnhancedSection, "ComIrqSharing", "No", kValueBuffer,
                                           systemIni);
}

std::string ReadCommDriverName(Profile& profile, const std::string& systemIni) {
    return profile.GetPrivateProfileString("boot", "comm.drv", "", kValueBuffer, systemIni);
}

PortIniEntries ReadPortIniEntries(Profile& profile, const std::string& systemIni, int n) {
    PortIniEntries entries;
    std::string base = profile.GetPrivateProfileString(kEnhancedSection, comKey(n, "Base"),
                                                       kBaseNotSet, kValueBuffer, systemIni);
    if (base.empty() || base[0] != kBaseNotSet[0]) entries.base = std::move(base);
    entries.irq = profile.GetPrivateProfileString(kEnhancedSection, comKey(n, "Irq"), kIrqNotSet,
                                                  kValueBuffer, systemIni);
    entries.fifo = NormaliseFifoValue(profile.GetPrivateProfileString(
        kEnhancedSection, comKey(n, "FIFO"), kFifoNotSet, kValueBuffer, systemIni));
    entries.ports = profile.GetProfileString("ports", comKey(n, ":"), "", kValueBuffer);
    return entries;
}

}  // namespace lg
