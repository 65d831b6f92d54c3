// Where the platform keeps the Windows directory (LINEGLOW.INI, SYSTEM.INI, WIN.INI) and the
// program directory (call logs, lineglow.wav) on Linux.
#pragma once

#include <string>
#include <string_view>

namespace lg {

// $XDG_CONFIG_HOME/lineglow, else $HOME/.config/lineglow.
std::string DefaultWindowsDirectory();
// $XDG_DATA_HOME/lineglow, else $HOME/.local/share/lineglow.
std::string DefaultProgramDirectory();

// Creates the directory and its missing parents. False, with the reason, when it cannot.
bool EnsureDirectory(const std::string& path, std::string* error);

// A new empty directory under $TMPDIR (else /tmp) whose name starts with prefix; empty when it
// cannot be made.
std::string MakeTemporaryDirectory(std::string_view prefix);

// The path GetModuleFileName gives for the program: progdir + "/LINEGLOW.EXE", so that removing
// the last 13 characters gives the directory and replacing the last 3 by "RI" gives the ring
// log beside it.
std::string ModuleFileNameFor(const std::string& progdir);

}  // namespace lg
