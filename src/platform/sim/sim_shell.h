// Programs and help on the emulated PC are not started: WinExec prints "Exec: COMMAND LINE" and
// answers 33 (started); WinHelp prints "Help: FILE N" for HELP_CONTEXT n, "Help: FILE INDEX" and
// "Help: FILE QUIT".
#pragma once

#include "platform/core/transcript.h"
#include "platform/shell.h"

namespace lg {

class SimShell : public Shell {
  public:
    static constexpr std::uint16_t kStarted = 33;

    explicit SimShell(Transcript& transcript) : transcript_(transcript) {}
    std::uint16_t WinExec(std::string_view commandLine, int show) override;
    bool WinHelp(HWND window, std::string_view helpFile, UINT command, std::uint32_t data) override;

  private:
    Transcript& transcript_;
};

}  // namespace lg
