#include "platform/sim/sim_shell.h"

#include <string>

#include "platform/messages.h"

namespace lg {

std::uint16_t SimShell::WinExec(std::string_view commandLine, int /*show*/) {
    transcript_.exec(commandLine);
    return kStarted;
}

bool SimShell::WinHelp(HWND /*window*/, std::string_view helpFile, UINT command,
                       std::uint32_t data) {
    switch (command) {
        case HELP_CONTEXT:
            transcript_.help(helpFile, std::to_string(data));
            return true;
        case HELP_INDEX:
            transcript_.help(helpFile, "INDEX");
            return true;
        case HELP_QUIT:
            transcript_.help(helpFile, "QUIT");
            return true;
        default:
            transcript_.help(helpFile, "COMMAND " + std::to_string(command));
            return true;
    }
}

}  // namespace lg
