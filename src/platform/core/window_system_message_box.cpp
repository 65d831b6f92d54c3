// Message boxes: the responder answers them, the transcript keeps what was asked and answered.
#include "platform/core/window_system.h"
#include "platform/messages.h"

namespace lg {

int WindowSystem::MessageBox(HWND owner, std::string_view text, std::string_view caption,
                             UINT style) {
    const bool yesNo = (style & 0x000F) == MB_YESNO;
    int answer =
        responder_ ? responder_->answer(owner, text, caption, style) : (yesNo ? IDYES : IDOK);
    if (yesNo)
        answer = answer == IDYES ? IDYES : IDNO;
    else
        answer = IDOK;
    transcript_.messageBox(caption, text, answer == IDYES ? "Yes" : answer == IDNO ? "No" : "OK");
    return answer;
}

}  // namespace lg
