// The INI files a run is set up with: SYSTEM.INI's [Devices] section, which maps each port to
// a device, and the sections of LINEGLOW.INI most runs start from. For setting a run up; a test
// of how a file is read or written keeps that file's text as it stands.
#pragma once

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lg::test {

// [Devices]: COM1-COM4 and LPT1-LPT3 in that order, each mapped to the device given for it and
// the others to `elsewhere` (a path where no device is, so that nothing of this machine is
// touched); with no `elsewhere`, the section holds only the ports given.
class DevicesSection {
  public:
    explicit DevicesSection(std::string elsewhere = {}) : elsewhere_(std::move(elsewhere)) {}

    DevicesSection& map(std::string_view port, std::string device) {
        given_[std::string(port)] = std::move(device);
        return *this;
    }
    // The port has no line in the section.
    DevicesSection& leaveOut(std::string_view port) {
        given_[std::string(port)] = std::nullopt;
        return *this;
    }

    // Other ports given ("COM5") follow the seven.
    std::string text() const {
        std::string section = "[Devices]\n";
        auto line = [&section](std::string_view port, const std::string& device) {
            section += std::string(port) + "=" + device + "\n";
        };
        for (std::string_view port : kPorts) {
            auto found = given_.find(port);
            if (found == given_.end()) {
                if (!elsewhere_.empty()) line(port, elsewhere_);
            } else if (found->second) {
                line(port, *found->second);
            }
        }
        for (const auto& [port, device] : given_) {
            if (device && std::find(std::begin(kPorts), std::end(kPorts), port) == std::end(kPorts))
                line(port, *device);
        }
        return section;
    }

  private:
    static constexpr std::string_view kPorts[] = {"COM1", "COM2", "COM3", "COM4",
                                                  "LPT1", "LPT2", "LPT3"};
    std::string elsewhere_;
    std::map<std::string, std::optional<std::string>, std::less<>> given_;
};

// [LineglowMonitor: Main] as most runs start: no logo at start-up, and the default port when
// one is given (1-4 for COM1-COM4, 129-131 for LPT1-LPT3).
inline std::string MainSection(int defaultPort = 0) {
    std::string section = "[LineglowMonitor: Main]\n";
    if (defaultPort != 0) section += "Default Port=" + std::to_string(defaultPort) + "\n";
    return section + "Show Logo at Startup=0\n";
}

// The section of one port ("COM1", "LPT2") with the lines given, each ending in "\n".
inline std::string PortSection(std::string_view port, std::string_view lines) {
    return "[LineglowMonitor on " + std::string(port) + "]\n" + std::string(lines);
}

}  // namespace lg::test
