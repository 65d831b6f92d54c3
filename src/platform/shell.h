// Starting other programs and the help viewer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win_types.h"

namespace lg {

// Why the last WinExec failed, where the system can say more than its result.
struct ExecFailure {
    enum class Reason {
        Unexplained,  // the result is all there is to say
        MissingFile,  // the file to open does not exist (file names it)
        Explained,    // text says why, in the user's words
    };
    Reason reason = Reason::Unexplained;
    std::string file;
    std::string text;
};

class Shell {
  public:
    virtual ~Shell() = default;
    // Returns a value above 31 on success. The command line is split into words; no shell runs.
    virtual std::uint16_t WinExec(std::string_view commandLine, int show) = 0;
    virtual bool WinHelp(HWND window, std::string_view helpFile, UINT command,
                         std::uint32_t data) = 0;
    // After a WinExec that failed: why.
    virtual ExecFailure LastExecFailure() { return {}; }
    // Watches the device in a panel of its own beside this one, as the program started again
    // for that device would. Empty when the panel opens; otherwise why not, in one sentence
    // for the user.
    virtual std::string WatchAlso(std::string_view device) {
        (void)device;
        return "This machine watches one port at a time.";
    }
    // Whether WatchAlso can open panels here at all.
    virtual bool CanWatchAlso() const { return false; }
};

}  // namespace lg
