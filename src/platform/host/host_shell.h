// Starting other programs on the Linux host machine. WinExec knows two programs:
//   "notepad PATH"  opens PATH in the desktop's text editor;
//   "sysedit DIR"   opens SYSTEM.INI and WIN.INI of DIR in it.
// Everything after the program name is one path (it may hold blanks). Programs are started with
// posix_spawnp and an argument vector, never through a shell, and every path is passed as an
// absolute path, so no path can become an option or a command. Other program names are not
// started.
// The editor is $VISUAL (split into words, all files in one process) when it is set, otherwise
// xdg-open (one process per file). WinHelp opens the program's own help window. In a scenario
// run both are also written to the transcript.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/help_viewer.h"
#include "platform/core/transcript.h"
#include "platform/shell.h"

namespace lg {

struct EditorCommand {
    std::vector<std::string> argv;  // program and its own leading arguments
    bool oneFilePerProcess = false;
};

class HostShell : public Shell {
  public:
    // editor: the command to use; nothing chosen: $VISUAL or xdg-open at each call. Without a
    // help viewer WinHelp shows nothing.
    explicit HostShell(std::optional<EditorCommand> editor = std::nullopt,
                       HelpViewer* help = nullptr, Transcript* transcript = nullptr);

    // 33 when the editor was started, 2 when it could not be.
    std::uint16_t WinExec(std::string_view commandLine, int show) override;
    // HELP_CONTEXT, HELP_INDEX and HELP_QUIT of the help viewer; false when it showed nothing.
    bool WinHelp(HWND window, std::string_view helpFile, UINT command, std::uint32_t data) override;
    // Through what the run gave with setWatchAlso; without it, as every shell.
    std::string WatchAlso(std::string_view device) override;
    bool CanWatchAlso() const override { return static_cast<bool>(watchAlso_); }
    void setWatchAlso(std::function<std::string(std::string_view device)> watchAlso) {
        watchAlso_ = std::move(watchAlso);
    }

  private:
    std::function<std::string(std::string_view device)> watchAlso_;
    std::optional<EditorCommand> editor_;
    HelpViewer* help_;
    Transcript* transcript_;
};

// The desktop's editor: $VISUAL split into words when it is set, else xdg-open if it is on
// PATH; nothing when neither exists.
std::optional<EditorCommand> DesktopEditor();

}  // namespace lg
