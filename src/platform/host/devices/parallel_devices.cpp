#include "platform/host/devices/parallel_devices.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace lg::host {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStem = "parport";

// The number of "parportN"; nothing for any other name (the "default" folder beside them).
std::optional<long> portNumber(const std::string& name) {
    if (name.size() <= kStem.size() || name.size() > kStem.size() + 6) return std::nullopt;
    if (name.compare(0, kStem.size(), kStem) != 0) return std::nullopt;
    const std::string digits = name.substr(kStem.size());
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    return std::stol(digits);
}

std::string firstWord(const std::optional<std::string>& text) {
    if (!text) return {};
    std::size_t begin = text->find_first_not_of(" \t\n");
    if (begin == std::string::npos) return {};
    return text->substr(begin, text->find_first_of(" \t\n", begin) - begin);
}

// The driver of the device the port belongs to: sys/bus/parport/devices/NAME sits below it.
std::string driverOf(const KernelRoots& roots, const std::string& name) {
    std::error_code ec;
    const fs::path port =
        fs::canonical(fs::path(roots.sysfs) / "bus" / "parport" / "devices" / name, ec);
    if (ec) return {};
    const fs::path driver = fs::read_symlink(port.parent_path() / "driver", ec);
    return ec ? std::string() : driver.filename().string();
}

}  // namespace

std::vector<ParallelDevice> ListParallelDevices(TtyIo& io, const KernelRoots& roots,
                                                const DeviceUsers& users) {
    std::vector<std::pair<long, ParallelDevice>> found;
    std::error_code ec;
    for (const auto& entry :
         fs::directory_iterator(fs::path(roots.proc) / "sys" / "dev" / "parport", ec)) {
        const std::string name = entry.path().filename().string();
        const auto number = portNumber(name);
        if (!number) continue;
        const std::string dir = entry.path().string() + "/";
        ParallelDevice device;
        device.name = name;
        device.devicePath = "/dev/" + name;
        const std::string base = firstWord(io.readTextFile(dir + "base-addr"));
        device.base = static_cast<std::uint32_t>(std::strtoul(base.c_str(), nullptr, 0));
        const std::string irq = firstWord(io.readTextFile(dir + "irq"));
        if (!irq.empty()) device.irq = static_cast<int>(std::strtol(irq.c_str(), nullptr, 0));
        device.driver = driverOf(roots, name);
        const std::string active = firstWord(io.readTextFile(dir + "devices/active"));
        if (active != "none") device.claimedBy = active;
        if (auto held = users.byPath.find(device.devicePath); held != users.byPath.end())
            device.users = held->second;
        found.emplace_back(*number, std::move(device));
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ParallelDevice> devices;
    for (auto& [number, device] : found) devices.push_back(std::move(device));
    return devices;
}

}  // namespace lg::host
