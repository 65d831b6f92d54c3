// The settings file as one panel of a run that watches several devices sees it. The panel is
// watched as the port a run of its own would watch the device as (COM1, say), and it keeps its
// settings in a section of its device, "LineglowMonitor on /dev/ttyUSB0", where the program asks
// for the port's: a key the device's section does not have yet reads as the port's section has
// it, so a new device starts from the port's look, and each window position is moved down and
// right by the panel's place in the run so that new panels do not hide one another. Writes of
// "Default Port" are dropped: that key names the port of a run without a port, which a run of
// several devices does not change. Everything else is the shared file as it is.
#pragma once

#include <string>

#include "platform/profile.h"

namespace lg {

class PanelProfile final : public Profile {
  public:
    // settingsPath: LINEGLOW.INI; portSection: the section the program reads for the port the
    // panel watches; device: the device's path, which names its own section; place: 0 for the
    // first panel of the run, 1 for the next...
    PanelProfile(Profile& shared, std::string settingsPath, std::string portSection,
                 const std::string& device, int place);

    // The name of a device's own section.
    static std::string DeviceSection(const std::string& device);
    // A device whose path cannot stand in a section name (']' or control characters).
    static bool NameFitsASection(const std::string& device);

    std::int16_t GetPrivateProfileInt(std::string_view section, std::string_view key,
                                      std::int16_t def, std::string_view path) override;
    std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                        std::string_view def, std::size_t bufferSize,
                                        std::string_view path) override;
    bool WritePrivateProfileString(std::string_view section, std::string_view key,
                                   std::string_view value, std::string_view path) override;
    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view def, std::size_t bufferSize) override;
    void Flush() override { shared_.Flush(); }
    bool FlushFile(std::string_view path, std::string& error) override {
        return shared_.FlushFile(path, error);
    }

  private:
    bool isPortSection(std::string_view section, std::string_view path) const;
    bool deviceHas(std::string_view key);

    Profile& shared_;
    std::string settingsPath_;
    std::string portSection_;
    std::string deviceSection_;
    int place_;
};

}  // namespace lg
