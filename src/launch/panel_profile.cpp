#include "launch/panel_profile.h"

#include <algorithm>
#include <cctype>

#include "settings/settings_file.h"

namespace lg {

namespace {

constexpr std::string_view kMissing = "\x01";  // no value in a file can be this
constexpr std::int16_t kCascadeStep = 24;      // pixels down and right per panel

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsPositionKey(std::string_view key) {
    return SameText(key, "Window Position X") || SameText(key, "Window Position Y");
}

}  // namespace

PanelProfile::PanelProfile(Profile& shared, std::string settingsPath, std::string portSection,
                           const std::string& device, int place)
    : shared_(shared),
      settingsPath_(std::move(settingsPath)),
      portSection_(std::move(portSection)),
      deviceSection_(DeviceSection(device)),
      place_(place) {}

std::string PanelProfile::DeviceSection(const std::string& device) {
    return "LineglowMonitor on " + device;
}

bool PanelProfile::NameFitsASection(const std::string& device) {
    return std::none_of(device.begin(), device.end(), [](char c) {
        return c == ']' || std::iscntrl(static_cast<unsigned char>(c));
    });
}

bool PanelProfile::isPortSection(std::string_view section, std::string_view path) const {
    return path == settingsPath_ && SameText(section, portSection_);
}

bool PanelProfile::deviceHas(std::string_view key) {
    return shared_.GetPrivateProfileString(deviceSection_, key, kMissing, 512, settingsPath_) !=
           kMissing;
}

std::int16_t PanelProfile::GetPrivateProfileInt(std::string_view section, std::string_view key,
                                                std::int16_t def, std::string_view path) {
    if (!isPortSection(section, path)) return shared_.GetPrivateProfileInt(section, key, def, path);
    if (deviceHas(key)) return shared_.GetPrivateProfileInt(deviceSection_, key, def, path);
    const std::int16_t value = shared_.GetPrivateProfileInt(section, key, def, path);
    if (!IsPositionKey(key)) return value;
    return static_cast<std::int16_t>(value + kCascadeStep * place_);
}

std::string PanelProfile::GetPrivateProfileString(std::string_view section, std::string_view key,
                                                  std::string_view def, std::size_t bufferSize,
                                                  std::string_view path) {
    if (isPortSection(section, path) && deviceHas(key)) {
        return shared_.GetPrivateProfileString(deviceSection_, key, def, bufferSize, path);
    }
    return shared_.GetPrivateProfileString(section, key, def, bufferSize, path);
}

bool PanelProfile::WritePrivateProfileString(std::string_view section, std::string_view key,
                                             std::string_view value, std::string_view path) {
    if (path == settingsPath_ && SameText(section, kMainSection) && SameText(key, "Default Port")) {
        return true;
    }
    if (isPortSection(section, path)) {
        return shared_.WritePrivateProfileString(deviceSection_, key, value, path);
    }
    return shared_.WritePrivateProfileString(section, key, value, path);
}

std::string PanelProfile::GetProfileString(std::string_view section, std::string_view key,
                                           std::string_view def, std::size_t bufferSize) {
    return shared_.GetProfileString(section, key, def, bufferSize);
}

}  // namespace lg
