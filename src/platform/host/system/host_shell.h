// Starting other programs on the Linux host machine. WinExec knows two programs:
//   "notepad PATH"  opens PATH in the text editor;
//   "sysedit DIR"   opens SYSTEM.INI and WIN.INI of DIR in it (those of them that exist).
// Everything after the program name is one path (it may hold blanks). Programs are started with
// posix_spawnp and an argument vector, never through a shell, and every path is passed as an
// absolute path, so no path can become an option or a command. Other program names are not
// started. Files that do not exist are not handed to the editor: the failure says so
// (LastExecFailure), as it says when there is no editor or it cannot be started.
// The editor is $VISUAL, else $EDITOR (split into words, all files in one process), else the
// desktop's default editor: xdg-open, else gio open (one process per file). An editor that ends
// with an error is noted (on standard error). WinHelp opens the program's own help window. In
// a scenario run both are also written to the transcript.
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
    std::string source;  // where it came from, for messages: "VISUAL", "EDITOR", "desktop"
};

class HostShell : public Shell {
  public:
    // Lines for the user; called from the thread that waits for the editor, so it must be safe
    // to call from any thread. Empty: standard error.
    using Notes = std::function<void(const std::string&)>;

    // editor: the command to use; nothing chosen: DesktopEditor() at each call. Without a help
    // viewer WinHelp shows nothing.
    explicit HostShell(std::optional<EditorCommand> editor = std::nullopt,
                       HelpViewer* help = nullptr, Transcript* transcript = nullptr,
                       Notes notes = {});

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

    ExecFailure LastExecFailure() override { return failure_; }

  private:
    std::function<std::string(std::string_view device)> watchAlso_;
    std::uint16_t fail(ExecFailure failure);
    // Starts args; its end is waited for on a thread of its own, and an error end noted.
    bool spawn(const EditorCommand& editor, const std::vector<std::string>& args,
               const std::string& files);

    std::optional<EditorCommand> editor_;
    HelpViewer* help_;
    Transcript* transcript_;
    Notes notes_;
    ExecFailure failure_;
};

// The text editor: $VISUAL split into words when it is set, else $EDITOR the same way, else
// xdg-open if it is on PATH, else "gio open" if gio is; nothing when there is none.
std::optional<EditorCommand> DesktopEditor();

}  // namespace lg
