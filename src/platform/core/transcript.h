// The lines a scenario run prints on standard output (message boxes, sounds, programs started,
// help, caption changes). Outside scenario runs nothing is printed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
    void caption(std::string_view text);

    // The lines kept while printing is off.
    const std::vector<std::string>& lines() const { return lines_; }

private:
    void write(std::string line);  // not "emit", which Qt defines as a macro
    bool enabled_ = false;
    bool printing_ = true;
    std::vector<std::string> lines_;
};

}  // namespace lg
