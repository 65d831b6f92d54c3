// LINEGLOW.INI: the main section and one section per port, read into and written from
// PortSettings through the profile functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/profile.h"
#include "settings/port_settings.h"

namespace lg {

inline constexpr std::string_view kMainSection = "LineglowMonitor: Main";
inline constexpr std::string_view kSerialSectionPrefix = "LineglowMonitor on COM";
inline constexpr std::string_view kParallelSectionPrefix = "LineglowMonitor on LPT";
inline constexpr std::size_t kStringBufferSize = 50;     // 49 characters
inline constexpr std::size_t kSoundPathBufferSize = 80;  // 79 characters, the longest stored

enum class SettingType { Int16, Int32, Colour, String };

// One key of a port section. Exactly one of the field pointers is set, the one of its type
// (int32Field for Int32 and Colour).
struct SettingKey {
    std::string_view name;
    SettingType type;
    std::int16_t PortSettings::*int16Field = nullptr;
    std::int32_t PortSettings::*int32Field = nullptr;
    std::string PortSettings::*stringField = nullptr;
    std::int32_t defaultValue = 0;  // integers and colours; strings default to empty
    std::size_t bufferSize = 0;     // strings
};

// The keys of a serial section and of a parallel section, in the order they are written.
std::span<const SettingKey> SerialSettingKeys();
std::span<const SettingKey> ParallelSettingKeys();

// windowsDirectory + "/LINEGLOW.INI" (never cut: a cut path would name another file).
std::string SettingsFilePath(const std::string& windowsDirectory);

// A parallel section when portNumber > 128, or when portNumber is 0 and the command-line port
// is above 128 (its name ends in portNumber - 128); otherwise a serial section ending in
// portNumber.
bool UsesParallelSection(std::int16_t portNumber, std::int16_t commandLinePort);
std::string PortSectionName(std::int16_t portNumber, std::int16_t commandLinePort);

// Reads the section of portNumber into settings. A parallel section sets only its own keys; the
// other fields keep their values. windows95 is the flag as it stands at the moment of loading
// (still off during the first load at start-up).
void LoadPortSettings(Profile& profile, const std::string& iniPath, std::int16_t portNumber,
                      std::int16_t commandLinePort, bool windows95, int screenWidth,
                      int screenHeight, PortSettings& settings);

// Writes the section of portNumber (nothing while it is 0), with the tracked window position in
// place of the loaded one, and flushes the profile. NewOrientation is first brought into the
// section's range, and under Windows 95 a TitleBar Offset below 15 is raised to 15 in memory
// after it was written.
void SavePortSettings(Profile& profile, const std::string& iniPath, std::int16_t portNumber,
                      std::int16_t commandLinePort, bool windows95, int windowLeft, int windowTop,
                      PortSettings& settings);

// The main section. The writes do not flush: the caller calls profile.Flush() (SavePortSettings
// does too) once its batch of writes is done.
std::int16_t ReadDefaultPort(Profile& profile, const std::string& iniPath);
void WriteDefaultPort(Profile& profile, const std::string& iniPath, std::int16_t portNumber);
std::int16_t ReadShowLogo(Profile& profile, const std::string& iniPath);
void WriteShowLogo(Profile& profile, const std::string& iniPath, std::int16_t showLogo);

}  // namespace lg
