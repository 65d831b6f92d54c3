// The files that live beside the program (its start-up sound and the sounds of the demo): found
// where Lineglow was installed or built, and put into the program directory when missing.
#pragma once

#include <string>

namespace lg {

// The folder holding the installed data files; empty when none is found.
std::string FindDataDirectory(const std::string& executablePath);

// Copies lineglow.wav (and the other sounds) from the data folder into the program directory
// when they are not there yet, or finishes a copy that an earlier install left cut short. Each
// file is written to a temporary name and renamed, so it is there whole or not at all; a file
// that is not the beginning of ours (the user's own sound) and anything that is no regular file
// are left alone. Failures are reported on standard error; the program goes on.
void InstallProgramFiles(const std::string& dataDirectory, const std::string& programDirectory);

}  // namespace lg
