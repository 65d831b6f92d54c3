#include "launch/program_files.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

namespace lg {

namespace fs = std::filesystem;

namespace {
constexpr const char* kProgramFiles[] = {"lineglow.wav", "ring.wav", "connect.wav",
                                         "disconnect.wav"};
}

std::string FindDataDirectory(const std::string& executablePath) {
    std::error_code ec;
    // The running program itself: argv[0] is only a name when it was found through PATH (as
    // desktop menus start it).
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = fs::weakly_canonical(executablePath, ec);
    std::vector<fs::path> candidates;
    if (!exe.empty()) {
        candidates.push_back(exe.parent_path() / "share");  // build tree
        candidates.push_back((exe.parent_path() / LINEGLOW_DATA_FROM_BIN).lexically_normal());
    }
    candidates.push_back(LINEGLOW_DATA_DIR);
    candidates.push_back(LINEGLOW_BUILD_DATA_DIR);
    for (const fs::path& dir : candidates) {
        if (fs::exists(dir / "lineglow.wav", ec)) return dir.string();
    }
    return std::string();
}

void InstallProgramFiles(const std::string& dataDirectory, const std::string& programDirectory) {
    if (dataDirectory.empty()) return;
    for (const char* name : kProgramFiles) {
        fs::path target = fs::path(programDirectory) / name;
        fs::path source = fs::path(dataDirectory) / name;
        std::error_code ec;
        if (fs::exists(target, ec) || !fs::exists(source, ec)) continue;
        fs::copy_file(source, target, ec);
        if (ec) {
            std::cerr << "lineglow: cannot copy " << source.string() << " to "
                      << programDirectory << ": " << ec.message() << "\n";
        }
    }
}

}  // namespace lg
