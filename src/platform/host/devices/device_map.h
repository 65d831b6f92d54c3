// Which Linux device stands behind each port: SYSTEM.INI [Devices], keys COM1-COM4 and
// LPT1-LPT3 (defaults /dev/ttyS0-/dev/ttyS3 and /dev/parport0-/dev/parport2). A value without a
// '/' names a device in /dev ("ttyUSB0"); an empty value ("COM1=") maps the port to no device,
// and the device path is then empty. Also the standard I/O base of each COM port, with
// COM3 and COM4 taken from [386Enh] COM3Base / COM4Base as the monitor takes them.
// The device folder is /dev unless a test gives a tree of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/host/port_names.h"
#include "platform/profile.h"

namespace lg::host {

class DeviceMap {
  public:
    DeviceMap(Profile& profile, std::string_view systemIniPath, std::string deviceRoot = "/dev");

    const std::string& devicePath(PortId port) const { return paths_[PortIndex(port)]; }
    // For this run only (a device named on the command line, the modem on a pty); SYSTEM.INI is
    // not written.
    void setDevicePath(PortId port, std::string path) { paths_[PortIndex(port)] = std::move(path); }
    // Reads the port's key of [Devices] again (after it was written).
    void reread(PortId port, Profile& profile, std::string_view systemIniPath);
    // COM1-COM4: kStandardComBase (COM3/COM4 as SYSTEM.INI sets them); LPT: 0.
    std::uint16_t standardBase(PortId port) const;

  private:
    std::string deviceRoot_;
    std::array<std::string, kPortCount> paths_;
    std::array<std::uint16_t, kComPortCount> comBases_ = kStandardComBase;
};

// A SYSTEM.INI base address value: hexadecimal digits, as "$" + value in the profile number
// syntax; nothing when it does not convert.
std::optional<std::uint16_t> ParseHexBase(std::string_view value);

}  // namespace lg::host
