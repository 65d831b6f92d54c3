// The window that shows the program's help pages (WinHelp on the host machine).
#pragma once

#include <cstdint>
#include <string_view>

namespace lg {

class HelpViewer {
  public:
    virtual ~HelpViewer() = default;
    // Shows the topic of a help context number (HELP_CONTEXT); false when the help has none.
    virtual bool showContext(std::uint32_t context) = 0;
    // Shows the contents page (HELP_INDEX).
    virtual bool showIndex() = 0;
    // Shows the page of a dialog or window by its name (a dialog's resource name, "history");
    // false when the help has none.
    virtual bool showNamed(std::string_view name) = 0;
    // Closes the help window (HELP_QUIT).
    virtual void quit() = 0;
};

}  // namespace lg
