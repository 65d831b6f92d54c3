// The window that shows the program's help pages (WinHelp on the host machine).
#pragma once

#include <cstdint>

namespace lg {

class HelpViewer {
  public:
    virtual ~HelpViewer() = default;
    // Shows the topic of a help context number (HELP_CONTEXT); false when the help has none.
    virtual bool showContext(std::uint32_t context) = 0;
    // Shows the contents page (HELP_INDEX).
    virtual bool showIndex() = 0;
    // Closes the help window (HELP_QUIT).
    virtual void quit() = 0;
};

}  // namespace lg
