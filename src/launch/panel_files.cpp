#include "launch/panel_files.h"

#include <cctype>
#include <iostream>

#include "platform/posix/directories.h"

namespace lg {

std::string PanelFolderName(const std::string& device) {
    std::string name;
    for (char c : device) {
        const bool kept =
            std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
        if (name.empty() && c == '/') continue;
        name += kept ? c : '-';
    }
    // "." and ".." name no folder of their own.
    if (name.find_first_not_of('.') == std::string::npos) name = "device" + name;
    return name;
}

std::string PanelProgramDirectory(const std::string& programDirectory, const std::string& device) {
    const std::string ports = programDirectory + "/ports";
    const std::string folder = ports + "/" + PanelFolderName(device);
    std::string error;
    if (!EnsureDirectory(ports, &error) || !EnsureDirectory(folder, &error)) {
        std::cerr << "lineglow: cannot create the folder " << folder << " for the call logs of "
                  << device << ": " << error << "\n";
        return {};
    }
    return folder;
}

}  // namespace lg
