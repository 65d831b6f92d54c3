// The lines a scenario run prints on standard output (message boxes, sounds, programs started,
// help, caption changes). Outside scenario runs nothing is printed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_types.h"

namespace lg {

class Transcript {
  public:
    // Prints to standard output when enabled, each line as it comes; nothing is kept, so a long
    // run does not grow.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // Tests keep the lines (lines()) instead of printing them.
    void setPrinting(bool printing) { printing_ = printing; }
    bool enabled() const { return enabled_; }

    void messageBox(std::string_view caption, std::string_view text, std::string_view answer);
    void sound(std::string_view path);
    void exec(std::string_view commandLine);
    void help(std::string_view file, std::string_view what);
    // A WinHelp call: "Help: FILE N" for HELP_CONTEXT n, "INDEX", "QUIT".
    void helpCall(std::string_view file, UINT command, std::uint32_t data);
    void caption(std::string_view text);
    void dialog(std::string_view caption);
    void dialogClosed(std::string_view caption);
    // The colour dialog: the colour it started with and the answer ("R G B" or "Cancel").
    void colourDialog(std::string_view initial, std::string_view answer);
    void beep();

    // The lines kept while printing is off.
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    void write(std::string line);  // not "emit", which Qt defines as a macro
    bool enabled_ = false;
    bool printing_ = true;
    std::vector<std::string> lines_;
};

}  // namespace lg
