#include "support/headless_windows.h"

namespace lg::test {

int RecordedMessageBoxes::answer(HWND owner, std::string_view text, std::string_view caption,
                                 UINT style) {
    shown.push_back(ShownMessageBox{owner, std::string(text), std::string(caption), style});
    if (!answers.empty()) {
        const int next = answers.front();
        answers.pop_front();
        return next;
    }
    return (style & 0x000F) == MB_YESNO ? IDYES : IDOK;
}

HeadlessWindows::HeadlessWindows() {
    transcript.setEnabled(true);
    transcript.setPrinting(false);
    system.setEventPump(&pump);
    system.setMessageBoxResponder(&boxes);
}

void HeadlessWindows::setScreen(Size size) {
    screen.size = size;
    system.setPresenter(&screen);
}

}  // namespace lg::test
