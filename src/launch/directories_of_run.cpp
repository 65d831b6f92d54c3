#include <filesystem>
#include <iostream>

#include "launch/launch.h"
#include "platform/posix/directories.h"

namespace lg {

bool ResolveDirectories(PlatformOptions& options, std::vector<std::string>* temporary) {
    if (options.demo) {
        for (auto [dir, prefix] : {std::pair{&options.windir, "lineglow-demo-win"},
                                   std::pair{&options.progdir, "lineglow-demo-prog"}}) {
            if (!dir->empty()) continue;
            *dir = MakeTemporaryDirectory(prefix);
            if (temporary && !dir->empty()) temporary->push_back(*dir);
        }
    }
    if (options.windir.empty()) options.windir = DefaultWindowsDirectory();
    if (options.progdir.empty()) options.progdir = DefaultProgramDirectory();
    for (std::string* dir : {&options.windir, &options.progdir}) {
        std::string error;
        std::error_code ec;
        // Absolute, so that paths built from them stay right whatever the working folder.
        auto absolute = std::filesystem::absolute(*dir, ec);
        if (!ec) *dir = absolute.lexically_normal().string();
        if (dir->empty() || !EnsureDirectory(*dir, &error)) {
            std::cerr << "lineglow: cannot create the folder " << *dir << ": " << error << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace lg

namespace lg {

void RemoveTemporaryDirectories(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
}

}  // namespace lg
