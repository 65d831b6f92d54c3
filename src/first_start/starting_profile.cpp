#include "first_start/starting_profile.h"

#include "monitor/monitor_state.h"
#include "settings/settings_file.h"

namespace lg {

namespace {

struct StartingValue {
    std::string_view key;
    std::int16_t PortSettings::*field;
    std::int16_t value;
};

constexpr StartingValue kStartingProfile[] = {
    {"NewOrientation", &PortSettings::NewOrientation, 5},
    {"Status in Title", &PortSettings::StatusInTitle, 1},
    {"SPY Connect in Display", &PortSettings::SpyConnectInDisplay, 1},
    {"SPY Speed in Display", &PortSettings::SpySpeedInDisplay, 1},
};

constexpr std::int16_t kSerialPorts[] = {1, 2, 3, 4};

}  // namespace

void WriteStartingProfile(Profile& profile, const std::string& iniPath) {
    for (std::int16_t port : kSerialPorts) {
        const std::string section = PortSectionName(port, kNoCommandLinePort);
        for (const StartingValue& value : kStartingProfile)
            profile.WritePrivateProfileString(section, value.key, std::to_string(value.value),
                                              iniPath);
    }
    profile.Flush();
}

void ApplyStartingProfile(PortSettings& settings) {
    for (const StartingValue& value : kStartingProfile) settings.*value.field = value.value;
}

}  // namespace lg
