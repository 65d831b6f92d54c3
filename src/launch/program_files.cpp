#include "launch/program_files.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "platform/posix/profile_file.h"
#include "platform/posix/regular_file.h"

namespace lg {

namespace fs = std::filesystem;

namespace {
constexpr const char* kProgramFiles[] = {"lineglow.wav", "ring.wav", "connect.wav",
                                         "disconnect.wav"};
constexpr std::size_t kLargestProgramFile = 16 * 1024 * 1024;
}  // namespace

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

namespace {

// What to do with the file at target, given the content it should have.
enum class Install { Skip, Write };

Install Decide(const fs::path& target, const std::string& content) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (status.type() == fs::file_type::not_found) return Install::Write;
    // Only a regular file of ours is ever replaced; whatever else stands there is left alone.
    if (status.type() != fs::file_type::regular) return Install::Skip;
    BoundedRead installed = ReadRegularFile(target.string(), content.size());
    if (!installed.ok) return Install::Skip;  // longer than ours, or unreadable: not ours
    // A copy cut short (a full disk during an earlier install) is finished; a file that is not
    // the start of ours is the user's own sound and stays.
    const bool tornCopy = installed.content.size() < content.size() &&
                          content.compare(0, installed.content.size(), installed.content) == 0;
    return tornCopy ? Install::Write : Install::Skip;
}

}  // namespace

void InstallProgramFiles(const std::string& dataDirectory, const std::string& programDirectory) {
    if (dataDirectory.empty()) return;
    for (const char* name : kProgramFiles) {
        const fs::path target = fs::path(programDirectory) / name;
        const fs::path source = fs::path(dataDirectory) / name;
        BoundedRead ours = ReadRegularFile(source.string(), kLargestProgramFile);
        if (!ours.ok) continue;
        if (Decide(target, ours.content) == Install::Skip) continue;
        // Through a temporary and a rename: the file is there whole or not at all.
        std::string error;
        if (!ReplaceFileAtomically(target.string(), ours.content, &error)) {
            std::cerr << "lineglow: cannot install " << name << " in " << programDirectory << ": "
                      << error << "\n";
        }
    }
}

}  // namespace lg
