// What lineglow-spy finds out about a program before it starts it: where it is, and whether
// the system will preload the spy library into it at all.
#pragma once

#include <optional>
#include <string>

namespace lg::spy {

// COMMAND as execvp would find it: itself when it holds a '/', else the first executable file
// of that name in $PATH. Nothing when there is none.
std::optional<std::string> FindProgram(const std::string& command);

enum class Visibility {
    Seen,              // a dynamically linked program (or a script: its interpreter is)
    StaticallyLinked,  // no dynamic loader runs, so nothing is preloaded
    PrivilegedStart,   // setuid, setgid or file capabilities: the loader ignores LD_PRELOAD
};

Visibility VisibilityOf(const std::string& path);

// One line for the user about a program that cannot be seen; empty for Visibility::Seen.
std::string VisibilityNote(const std::string& path, Visibility visibility);

}  // namespace lg::spy
