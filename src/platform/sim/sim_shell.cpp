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
    transcript_.helpCall(helpFile, command, data);
    return true;
}

}  // namespace lg
