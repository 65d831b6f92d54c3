// System services: versions, the Windows and program directories, module paths and version
// resources, and the clock.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/win_types.h"

namespace lg {

// Paths on this platform use '/'; program logic that joins or splits paths uses this.
constexpr char kPathSeparator = '/';

// Low byte of the low word: Windows major version; high byte: minor version. High word: DOS
// version, major in its high byte.
constexpr std::uint32_t MakeVersion(int winMajor, int winMinor, int dosMajor, int dosMinor) {
    return static_cast<std::uint32_t>((winMajor & 0xFF) | ((winMinor & 0xFF) << 8)) |
           (static_cast<std::uint32_t>(((dosMajor & 0xFF) << 8) | (dosMinor & 0xFF)) << 16);
}

// A file's version resource: sub-block paths ("\VarFileInfo\Translation",
// "\StringFileInfo\040904E4\FileVersion") with their values. Paths compare without case.
struct VersionBlock {
    std::map<std::string, std::vector<std::uint8_t>> values;
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds; wraps at 2^32.
    virtual std::uint32_t GetTickCount() = 0;
    virtual DateTime GetLocalDateTime() = 0;
    // Waits without dispatching window messages; devices and other programs go on meanwhile
    // (on the emulated PC, simulated time passes and its device events run).
    virtual void Sleep(std::uint32_t ms) = 0;
};

// A system that is not DOS and Windows describes itself: the release of its kernel and the name
// of its distribution. The program shows these where it would show the DOS and Windows
// versions, and leaves out what speaks of Windows alone.
struct SystemDescription {
    std::string kernelRelease;  // "6.1.0-18-amd64"
    std::string distribution;   // "Debian GNU/Linux 12 (bookworm)"
};

class System {
  public:
    virtual ~System() = default;
    virtual std::uint32_t GetVersion() = 0;
    virtual std::string GetWindowsDirectory() = 0;
    // Full path of a loaded module ("lineglow.exe", "user.exe", the comm driver); empty when no
    // such module is loaded.
    virtual std::string GetModuleFileName(std::string_view module) = 0;
    // The version resource of a file; nothing when the file has none.
    virtual std::optional<VersionBlock> GetFileVersionInfo(std::string_view path) = 0;
    // The loaded communications driver module that serves COMn (1-4), for when SYSTEM.INI
    // [boot] names none; empty where the system has no name of its own for it.
    virtual std::string CommDriverModule(int comPort) {
        (void)comPort;
        return {};
    }
    // The machine is the user's own (the Linux host): a first start there, without settings
    // yet, is guided (a starting profile, a word on choosing the port). The emulated PC starts
    // as the program always did.
    virtual bool GuidesFirstStart() { return false; }
    // Nothing on DOS and Windows, whose versions GetVersion and the version resources give.
    virtual std::optional<SystemDescription> DescribeSystem() { return std::nullopt; }
};

// VerQueryValue over a version block: the value at subBlock, nothing when absent.
inline std::optional<std::vector<std::uint8_t>> VerQueryValue(const VersionBlock& block,
                                                              std::string_view subBlock) {
    for (const auto& [path, value] : block.values) {
        if (EqualNoCase(path, subBlock)) return value;
    }
    return std::nullopt;
}

}  // namespace lg
