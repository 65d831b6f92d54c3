// Starting other programs on the Linux host machine. WinExec knows two programs:
//   "notepad PATH"  opens PATH in the desktop's text editor;
//   "sysedit DIR"   opens SYSTEM.INI and WIN.INI of DIR in it.
// Everything after the program name is one path (it may hold blanks). Programs are started with
// posix_spawnp and an argument vector, never through a shell, and every path is passed as an
// absolute path, so no path can become an option or a command. Other program names are not
// started.
// The editor is xdg-open (one process per file) when it is installed, otherwise $VISUAL.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace lg {

struct EditorCommand {
    std::vector<std::string> argv;  // program and its own leading arguments
    bool oneFilePerProcess = false;
};

class HostShell : public Shell {
  public:
    // editor: the command to use; nothing chosen: xdg-open or $VISUAL at each call.
    explicit HostShell(std::optional<EditorCommand> editor = std::nullopt);

    // 33 when the editor was started, 2 when it could not be.
    std::uint16_t WinExec(std::string_view commandLine, int show) override;
    // The help window comes later; accepted and ignored for now.
    bool WinHelp(HWND window, std::string_view helpFile, UINT command, std::uint32_t data) override;

  private:
    std::optional<EditorCommand> editor_;
};

// The desktop's editor: xdg-open if it is on PATH, else $VISUAL split into words; nothing when
// neither exists.
std::optional<EditorCommand> DesktopEditor();

}  // namespace lg
