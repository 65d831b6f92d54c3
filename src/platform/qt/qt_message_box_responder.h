// Message boxes on screen: a QMessageBox with the icon and buttons of the MB_ style. While it
// is open the window system's loop runs nested, so timers, posted messages and paints go on.
#pragma once

#include "platform/core/message_box_responder.h"

namespace lg {

class QtPresenter;
class WindowSystem;

class QtMessageBoxResponder final : public MessageBoxResponder {
  public:
    // With a presenter the box is centred over its owner's window.
    explicit QtMessageBoxResponder(WindowSystem& windows, const QtPresenter* presenter = nullptr)
        : windows_(windows), presenter_(presenter) {}

    int answer(HWND owner, std::string_view text, std::string_view caption, UINT style) override;

  private:
    WindowSystem& windows_;
    const QtPresenter* presenter_;
};

}  // namespace lg
