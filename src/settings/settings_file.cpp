#include "settings/settings_file.h"

#include <cstdlib>

#include "platform/port_numbers.h"
#include "platform/system.h"
#include "platform/win_types.h"
#include "settings/number_syntax.h"

namespace lg {

namespace {

using S = PortSettings;

constexpr SettingKey Int16(std::string_view name, std::int16_t S::*field, std::int16_t def) {
    return {name, SettingType::Int16, field, nullptr, nullptr, def, 0};
}
constexpr SettingKey Int32(std::string_view name, std::int32_t S::*field, std::int16_t def) {
    return {name, SettingType::Int32, nullptr, field, nullptr, def, 0};
}
constexpr SettingKey Colour(std::string_view name, std::int32_t S::*field, COLORREF def) {
    return {name, SettingType::Colour, nullptr, field, nullptr, static_cast<std::int32_t>(def), 0};
}
constexpr SettingKey Text(std::string_view name, std::string S::*field, std::size_t bufferSize) {
    return {name, SettingType::String, nullptr, nullptr, field, 0, bufferSize};
}

constexpr COLORREF kSilver = 0xC0C0C0;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGrey = 0x828282;

const SettingKey kSerialKeys[] = {
    Int16("NewOrientation", &S::NewOrientation, 3),
    Int16("Orientation Title", &S::OrientationTitle, 3),
    Int16("HighSpeed", &S::HighSpeed, 0),
    Int16("LampLook", &S::LampLook, 1),
    Int16("Window Position X", &S::WindowPositionX, 200),
    Int16("Window Position Y", &S::WindowPositionY, 200),
    Int16("OnTop", &S::OnTop, 0),
    Int32("AutoDelay", &S::AutoDelay, 60),
    Text("ModemInitString", &S::ModemInitString, kStringBufferSize),
    Int16("InitModem", &S::InitModem, 0),
    Colour("BackgroundColor", &S::BackgroundColor, kSilver),
    Colour("TextColor", &S::TextColor, 0),
    Colour("LightColorOn", &S::LightColorOn, kRed),
    Colour("LightColorOff", &S::LightColorOff, kGrey),
    Int16("RIPlaySound", &S::RIPlaySound, 0),
    Text("RISound", &S::RISound, kSoundPathBufferSize),
    Int16("ConnectPlaySound", &S::ConnectPlaySound, 0),
    Text("ConnectSound", &S::ConnectSound, kSoundPathBufferSize),
    Int16("DisconnectPlaySound", &S::DisconnectPlaySound, 0),
    Text("DisconnectSound", &S::DisconnectSound, kSoundPathBufferSize),
    Int16("Status in Display", &S::StatusInDisplay, 0),
    Int16("Status in Title", &S::StatusInTitle, 0),
    Int16("SPY Connect in Display", &S::SpyConnectInDisplay, 0),
    Int16("SPY Connect in Title", &S::SpyConnectInTitle, 0),
    Int16("SPY Speed in Display", &S::SpySpeedInDisplay, 0),
    Int16("SPY Speed in Title", &S::SpySpeedInTitle, 0),
    Int16("Log RI", &S::LogRI, 0),
    Int16("Log DCD", &S::LogDCD, 0),
    Int16("Display connect time", &S::DisplayConnectTime, 0),
    Int16("DCD Interval", &S::DCDInterval, 30),
    Int16("Timer Interval", &S::TimerInterval, 2),
    Int16("No Title Bar", &S::NoTitleBar, 0),
    Int16("Title", &S::Title, 0),
    Int16("TitleBar Left", &S::TitleBarLeft, 0),
    Int16("TitleLog Left", &S::TitleLogLeft, 0),
    Int16("TitleBar Offset", &S::TitleBarOffset, 0),
    Int16("SmartUpdate", &S::SmartUpdate, 1),
    Int16("3D Icon", &S::Icon3D, 1),
    Int16("3D Display", &S::Display3D, 2),
    Int16("3D Title", &S::Title3D, 2),
    Int16("CD Auto Exit", &S::CDAutoExit, 0),
    Int32("CD Auto Exit Delay", &S::CDAutoExitDelay, 30),
    Int16("Negotiation Delay", &S::NegotiationDelay, 0),
    // Read back as "Dial number" in the past; keys compare without case, so it is one key.
    Int16("Dial Number", &S::DialNumber, 0),
    Int16("RD/TD Speed Update", &S::RDTDSpeedUpdate, 5),
    Int16("Font Size SPY", &S::FontSizeSPY, 12),
    Text("Font Style SPY", &S::FontStyleSPY, kStringBufferSize),
    Int16("Log total bytes", &S::LogTotalBytes, 0),
};

const SettingKey kParallelKeys[] = {
    Int16("NewOrientation", &S::NewOrientation, 6),
    Int16("Window Position X", &S::WindowPositionX, 200),
    Int16("Window Position Y", &S::WindowPositionY, 200),
    Int16("OnTop", &S::OnTop, 0),
    Colour("BackgroundColor", &S::BackgroundColor, kSilver),
    Colour("TextColor", &S::TextColor, 0),
    Colour("LightColorOn", &S::LightColorOn, kRed),
    Colour("LightColorOff", &S::LightColorOff, kSilver),
    Int16("Timer Interval", &S::TimerInterval, 2),
    Int16("No Title Bar", &S::NoTitleBar, 0),
    Int16("SmartUpdate", &S::SmartUpdate, 1),
    Int16("3D Icon", &S::Icon3D, 2),
    Int16("3D Display", &S::Display3D, 1),
};

constexpr std::string_view kDefaultPortKey = "Default Port";
constexpr std::string_view kShowLogoKey = "Show Logo at Startup";
constexpr std::string_view kDefaultFontStyle = "Arial";
constexpr std::int16_t kWindows95MinimumTitleBarOffset = 15;

void ReadKey(Profile& profile, const std::string& path, const std::string& section,
             const SettingKey& key, PortSettings& settings) {
    const auto def16 = static_cast<std::int16_t>(key.defaultValue);
    switch (key.type) {
        case SettingType::Int16:
            settings.*key.int16Field = profile.GetPrivateProfileInt(section, key.name, def16, path);
            break;
        case SettingType::Int32:
            settings.*key.int32Field = profile.GetPrivateProfileInt(section, key.name, def16, path);
            break;
        case SettingType::Colour: {
            const std::string text =
                profile.GetPrivateProfileString(section, key.name, "", kStringBufferSize, path);
            settings.*key.int32Field = text.empty() ? key.defaultValue : ConvertNumber(text).value;
            break;
        }
        case SettingType::String:
            settings.*key.stringField =
                profile.GetPrivateProfileString(section, key.name, "", key.bufferSize, path);
            break;
    }
}

std::string ValueText(const SettingKey& key, const PortSettings& settings, int windowLeft,
                      int windowTop) {
    if (key.int16Field == &S::WindowPositionX) return std::to_string(windowLeft);
    if (key.int16Field == &S::WindowPositionY) return std::to_string(windowTop);
    switch (key.type) {
        case SettingType::Int16:
            return std::to_string(settings.*key.int16Field);
        case SettingType::Int32:
        case SettingType::Colour:
            return std::to_string(settings.*key.int32Field);
        case SettingType::String:
            break;
    }
    return settings.*key.stringField;
}

std::int16_t HalfRounded(int size) {
    return static_cast<std::int16_t>((size + 1) / 2);
}

void ClampToScreen(PortSettings& s, int screenWidth, int screenHeight) {
    if (s.WindowPositionX > screenWidth - 20) s.WindowPositionX = HalfRounded(screenWidth);
    if (s.WindowPositionY > screenHeight - 15) s.WindowPositionY = HalfRounded(screenHeight);
}

std::int16_t NegativeMagnitude(std::int16_t value) {
    return static_cast<std::int16_t>(-std::abs(static_cast<int>(value)));
}

void ApplySerialRanges(PortSettings& s, bool windows95) {
    if (std::abs(s.NewOrientation) == 6) s.NewOrientation = 3;
    s.NoTitleBar = NegativeMagnitude(s.NoTitleBar);
    if (windows95) {
        s.TitleBarLeft = 0;
        s.TitleLogLeft = 0;
        if (s.TitleBarOffset < kWindows95MinimumTitleBarOffset) {
            s.TitleBarOffset = kWindows95MinimumTitleBarOffset;
        }
    }
    if (s.FontStyleSPY.empty()) s.FontStyleSPY = kDefaultFontStyle;
}

void ApplyParallelRanges(PortSettings& s) {
    if (std::abs(s.NewOrientation) != 6) s.NewOrientation = 6;
    if (s.OnTop > 1) s.OnTop = 1;
    s.NoTitleBar = NegativeMagnitude(s.NoTitleBar);
}

}  // namespace

std::span<const SettingKey> SerialSettingKeys() {
    return kSerialKeys;
}
std::span<const SettingKey> ParallelSettingKeys() {
    return kParallelKeys;
}

std::string SettingsFilePath(const std::string& windowsDirectory) {
    return windowsDirectory + kPathSeparator + "LINEGLOW.INI";
}

bool UsesParallelSection(std::int16_t portNumber, std::int16_t commandLinePort) {
    return portNumber > kLptNumberBase || (portNumber == 0 && commandLinePort > kLptNumberBase);
}

std::string PortSectionName(std::int16_t portNumber, std::int16_t commandLinePort) {
    if (UsesParallelSection(portNumber, commandLinePort)) {
        return std::string(kParallelSectionPrefix) + std::to_string(portNumber - kLptNumberBase);
    }
    return std::string(kSerialSectionPrefix) + std::to_string(portNumber);
}

void LoadPortSettings(Profile& profile, const std::string& iniPath, std::int16_t portNumber,
                      std::int16_t commandLinePort, bool windows95, int screenWidth,
                      int screenHeight, PortSettings& settings) {
    const bool parallel = UsesParallelSection(portNumber, commandLinePort);
    const std::string section = PortSectionName(portNumber, commandLinePort);
    for (const SettingKey& key : parallel ? ParallelSettingKeys() : SerialSettingKeys()) {
        ReadKey(profile, iniPath, section, key, settings);
    }
    ClampToScreen(settings, screenWidth, screenHeight);
    if (parallel) {
        ApplyParallelRanges(settings);
    } else {
        ApplySerialRanges(settings, windows95);
    }
}

void SavePortSettings(Profile& profile, const std::string& iniPath, std::int16_t portNumber,
                      std::int16_t commandLinePort, bool windows95, int windowLeft, int windowTop,
                      PortSettings& settings) {
    if (portNumber == 0) return;
    const bool parallel = UsesParallelSection(portNumber, commandLinePort);
    if (parallel) {
        settings.NewOrientation = settings.NewOrientation <= 0 ? -6 : 6;
    } else if (std::abs(settings.NewOrientation) == 6) {
        settings.NewOrientation = 3;
    }
    const std::string section = PortSectionName(portNumber, commandLinePort);
    for (const SettingKey& key : parallel ? ParallelSettingKeys() : SerialSettingKeys()) {
        profile.WritePrivateProfileString(section, key.name,
                                          ValueText(key, settings, windowLeft, windowTop), iniPath);
    }
    // The file keeps the value as written; only the copy in memory is raised.
    if (!parallel && windows95 && settings.TitleBarOffset < kWindows95MinimumTitleBarOffset) {
        settings.TitleBarOffset = kWindows95MinimumTitleBarOffset;
    }
    profile.Flush();
}

std::int16_t ReadDefaultPort(Profile& profile, const std::string& iniPath) {
    return profile.GetPrivateProfileInt(kMainSection, kDefaultPortKey, 0, iniPath);
}

void WriteDefaultPort(Profile& profile, const std::string& iniPath, std::int16_t portNumber) {
    profile.WritePrivateProfileString(kMainSection, kDefaultPortKey, std::to_string(portNumber),
                                      iniPath);
}

std::int16_t ReadShowLogo(Profile& profile, const std::string& iniPath) {
    return profile.GetPrivateProfileInt(kMainSection, kShowLogoKey, 1, iniPath);
}

void WriteShowLogo(Profile& profile, const std::string& iniPath, std::int16_t showLogo) {
    profile.WritePrivateProfileString(kMainSection, kShowLogoKey, std::to_string(showLogo),
                                      iniPath);
}

}  // namespace lg
