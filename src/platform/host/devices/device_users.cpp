#include "platform/host/devices/device_users.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace lg::host {

namespace fs = std::filesystem;

namespace {

const std::string kDevicePrefix = "/dev/";

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

std::string commandOf(TtyIo& io, const fs::path& process) {
    std::string command = io.readTextFile((process / "comm").string()).value_or("");
    while (!command.empty() && command.back() == '\n') command.pop_back();
    return command;
}

}  // namespace

DeviceUsers ScanDeviceUsers(TtyIo& io, const KernelRoots& roots) {
    DeviceUsers scan;
    const pid_t self = ::getpid();
    std::error_code ec;
    for (const auto& process : fs::directory_iterator(roots.proc, ec)) {
        const std::string pidText = process.path().filename().string();
        if (!allDigits(pidText) || pidText.size() > 9) continue;
        std::error_code fdError;
        fs::directory_iterator fds(process.path() / "fd", fdError);
        if (fdError) {
            // A process that ended meanwhile is no loss; one we may not look into is.
            if (fdError != std::errc::no_such_file_or_directory) scan.complete = false;
            continue;
        }
        const auto pid = static_cast<pid_t>(std::stol(pidText));
        std::vector<std::string> seen;
        for (const auto& fd : fds) {
            std::error_code linkError;
            const std::string target = fs::read_symlink(fd.path(), linkError).string();
            if (linkError == std::errc::permission_denied) scan.complete = false;
            if (linkError || target.rfind(kDevicePrefix, 0) != 0) continue;
            if (std::find(seen.begin(), seen.end(), target) != seen.end()) continue;
            seen.push_back(target);
            scan.byPath[target].push_back({pid, commandOf(io, process.path()), pid == self});
        }
    }
    return scan;
}

}  // namespace lg::host
