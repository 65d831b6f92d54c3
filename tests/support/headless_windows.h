// The platform's own window system without a screen, for tests of program logic: its windows,
// message queue, paints, WM_MOVE, WM_DESTROY, activation messages and timers are the ones the
// program meets in every run, on virtual time. Message boxes are recorded and answered from a
// list; the screen may be given a size of its own.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event_pump.h"
#include "platform/core/message_box_responder.h"
#include "platform/core/scheduler.h"
#include "platform/core/transcript.h"
#include "platform/core/window_presenter.h"
#include "platform/core/window_system.h"

namespace lg::test {

struct ShownMessageBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

class RecordedMessageBoxes : public MessageBoxResponder {
  public:
    // Answers for the next boxes; when none is left, IDYES for a yes/no box and IDOK otherwise.
    std::deque<int> answers;
    std::vector<ShownMessageBox> shown;

    int answer(HWND owner, std::string_view text, std::string_view caption, UINT style) override;
};

// A screen that shows nothing; only its size counts.
class BlankScreen : public WindowPresenter {
  public:
    Size size{640, 480};

    Size screenSize() const override { return size; }
    void windowCreated(HWND) override {}
    void windowDestroyed(HWND) override {}
    void windowChanged(HWND, std::uint32_t) override {}
    void openSystemMenu(HWND, Point) override {}
    void beginDrag(HWND, Point) override {}
    void beginKeyboardMove(HWND) override {}
};

struct HeadlessWindows {
    HeadlessWindows();
    HeadlessWindows(const HeadlessWindows&) = delete;
    HeadlessWindows& operator=(const HeadlessWindows&) = delete;

    // The screen the window system reports from now on.
    void setScreen(Size size);

    BlankScreen screen;  // shown to the window system once setScreen is called
    VirtualScheduler scheduler;
    Transcript transcript;  // kept in lines(), not printed
    WindowSystem system{scheduler, transcript};
    HeadlessPump pump{scheduler};
    RecordedMessageBoxes boxes;
};

}  // namespace lg::test
