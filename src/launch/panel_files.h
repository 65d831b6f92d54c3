// Where one panel of a run that watches several devices keeps its call logs: a folder of its
// own in the program folder, named for its device ("ports/dev-ttyUSB0" for /dev/ttyUSB0), as
// a run of its own with a --progdir of its own would.
#pragma once

#include <string>

namespace lg {

// The folder's name: the device's path without a leading "/", every character other than
// letters, digits, '.', '_' and '-' made '-'.
std::string PanelFolderName(const std::string& device);

// The folder, made when missing; empty (with a message on standard error) when it cannot be.
std::string PanelProgramDirectory(const std::string& programDirectory, const std::string& device);

}  // namespace lg
