#include <filesystem>
#include <iostream>

#include "launch/launch.h"
#include "platform/core/directories.h"

namespace lg {

bool ResolveDirectories(PlatformOptions& options) {
    if (options.demo) {
        if (options.windir.empty()) options.windir = MakeTemporaryDirectory("lineglow-demo-win");
        if (options.progdir.empty()) options.progdir = MakeTemporaryDirectory("lineglow-demo-prog");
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
