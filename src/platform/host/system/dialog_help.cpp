#include "platform/host/system/dialog_help.h"

namespace lg {

void DialogHelp::helpKeyDown(std::string_view dialogName) {
    pageShownForKey_ = help_.showNamed(dialogName);
}

bool DialogHelp::showContext(std::uint32_t context) {
    return pageShownForKey_ || help_.showContext(context);
}

bool DialogHelp::showIndex() {
    return pageShownForKey_ || help_.showIndex();
}

}  // namespace lg
