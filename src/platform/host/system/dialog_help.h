// F1 on the Linux desktop: in any dialog it opens that dialog's own page of the help, as the
// desktop's programs do, whatever help the program asks for at that key (Setup & About asks
// for the contents, Select Sound for nothing). It stands between the shell and the help window:
// while a dialog's F1 is handled and its page is shown, the program's own help calls are noted
// in the transcript by the shell but show nothing more; at every other time they pass on.
#pragma once

#include "platform/core/dialog_system.h"
#include "platform/core/help_viewer.h"

namespace lg {

class DialogHelp final : public HelpViewer, public HelpKeyWatcher {
  public:
    explicit DialogHelp(HelpViewer& help) : help_(help) {}

    bool showContext(std::uint32_t context) override;
    bool showIndex() override;
    bool showNamed(std::string_view name) override { return help_.showNamed(name); }
    void quit() override { help_.quit(); }

    void helpKeyDown(std::string_view dialogName) override;
    void helpKeyHandled() override { pageShownForKey_ = false; }

  private:
    HelpViewer& help_;
    bool pageShownForKey_ = false;
};

}  // namespace lg
