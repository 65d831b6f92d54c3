// lineglow-spy COMMAND [ARGUMENT]...: runs COMMAND with the spy library preloaded, so that a
// running Lineglow sees its traffic on the device it watches. The command replaces this
// program (exec), so its exit status, signals and terminal are its own. Nothing is printed
// unless the command cannot be seen or cannot be started.
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "spyshim/program_check.h"
#include "spyshim/runtime_folder.h"

namespace {

constexpr const char* kLibraryName = "liblineglow-spy.so";

const char* kUsage =
    "Usage: lineglow-spy COMMAND [ARGUMENT]...\n"
    "Runs COMMAND so that a running Lineglow sees its traffic on the port Lineglow watches:\n"
    "the modem's connect message, the dialled number and the byte counts.\n"
    "Example: lineglow-spy minicom -D /dev/ttyUSB0\n";

std::string directoryOfThisProgram() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = 0;
    std::string self(path);
    return self.substr(0, self.rfind('/'));
}

// The library beside this program (the build tree) or where it is installed, relative to this
// program's folder.
std::string findLibrary() {
    std::string dir = directoryOfThisProgram();
    for (const std::string& candidate :
         {dir + "/" + kLibraryName, dir + "/" + LINEGLOW_SPY_FROM_BIN + "/" + kLibraryName}) {
        if (access(candidate.c_str(), R_OK) == 0) {
            char resolved[PATH_MAX];
            if (realpath(candidate.c_str(), resolved)) return resolved;
        }
    }
    return {};
}

void say(const std::string& text) {
    std::cerr << "lineglow-spy: " << text << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    std::string first = argv[1];
    if (first == "--help" || first == "-h") {
        std::cout << kUsage;
        return 0;
    }
    std::string library = findLibrary();
    if (library.empty()) {
        say(std::string("cannot find ") + kLibraryName + " beside " + directoryOfThisProgram() +
            "/lineglow-spy or in " + directoryOfThisProgram() + "/" + LINEGLOW_SPY_FROM_BIN +
            "; reinstall Lineglow");
        return 127;
    }
    // LD_PRELOAD splits its list at blanks and colons.
    if (library.find_first_of(" :") != std::string::npos) {
        say(library +
            " has a blank or a colon in its path, which LD_PRELOAD cannot carry; "
            "install Lineglow in another folder");
        return 127;
    }
    auto program = lg::spy::FindProgram(first);
    if (!program) {
        say(first + ": command not found");
        return 127;
    }
    std::string note = lg::spy::VisibilityNote(*program, lg::spy::VisibilityOf(*program));
    if (!note.empty()) say(note);
    // The same line as Lineglow's, where the folder in which they meet cannot be used.
    const auto runtime = lg::spyring::FindRuntimeFolder(getenv("XDG_RUNTIME_DIR"));
    if (!runtime.problem.empty()) say(runtime.problem);

    std::string preload = library;
    if (const char* existing = getenv("LD_PRELOAD"); existing && existing[0]) {
        preload += std::string(":") + existing;
    }
    setenv("LD_PRELOAD", preload.c_str(), 1);
    execvp(argv[1], argv + 1);
    int error = errno;
    say("cannot start " + first + ": " + strerror(error));
    return error == ENOENT ? 127 : 126;
}
