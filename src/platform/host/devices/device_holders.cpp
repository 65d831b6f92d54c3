#include "platform/host/devices/device_holders.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace lg::host {

namespace fs = std::filesystem;

namespace {

bool isProcessNumber(const std::string& name) {
    return !name.empty() && name.size() <= 9 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

std::string realPathOf(const std::string& path) {
    std::error_code ec;
    fs::path real = fs::canonical(path, ec);
    return ec ? path : real.string();
}

std::string commandOf(const fs::path& process) {
    std::ifstream file(process / "comm");
    std::string command;
    std::getline(file, command);
    return command;
}

bool holds(const fs::path& process, const std::string& device) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator(process / "fd", ec)) {
        std::error_code linkError;
        if (fs::read_symlink(fd.path(), linkError).string() == device) return true;
    }
    return false;
}

}  // namespace

std::vector<DeviceHolder> ProgramsHolding(const std::string& devicePath,
                                          const std::string& procRoot) {
    const std::string device = realPathOf(devicePath);
    const pid_t self = ::getpid();
    std::vector<DeviceHolder> holders;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(procRoot, ec)) {
        const std::string name = entry.path().filename().string();
        if (!isProcessNumber(name)) continue;
        const auto pid = static_cast<pid_t>(std::stol(name));
        if (pid == self || !holds(entry.path(), device)) continue;
        holders.push_back({pid, commandOf(entry.path())});
    }
    std::sort(holders.begin(), holders.end(),
              [](const DeviceHolder& a, const DeviceHolder& b) { return a.pid < b.pid; });
    return holders;
}

std::string DescribeProcess(pid_t pid, const std::string& procRoot) {
    const std::string command = commandOf(fs::path(procRoot) / std::to_string(pid));
    const std::string process = "process " + std::to_string(pid);
    return command.empty() ? process : command + " (" + process + ")";
}

std::string DescribeHolders(const std::vector<DeviceHolder>& holders) {
    if (holders.empty()) return "another program";
    std::string text;
    for (std::size_t i = 0; i < holders.size(); ++i) {
        if (i > 0) text += i + 1 == holders.size() ? " and " : ", ";
        const std::string& command = holders[i].command.empty() ? "a program" : holders[i].command;
        text += command + " (process " + std::to_string(holders[i].pid) + ")";
    }
    return text;
}

}  // namespace lg::host
