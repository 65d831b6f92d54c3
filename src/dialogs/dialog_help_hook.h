// F1 help in the program's modal dialogs. A dialog runs its own message loop, so the key never
// reaches the program's main loop; a message filter of the program's modal loops sees it
// instead and sends WM_HELPKEY to the active window, which each dialog answers with its own
// help topic. Each dialog owns one hook, installs it as the last step of its set-up and removes
// it before it opens another dialog that has its own, and when it goes.
#pragma once

#include "platform/platform.h"

namespace lg {

// wParam: the window that received F1; lParam: 0.
constexpr UINT WM_HELPKEY = WM_USER + 100;

class DialogHelpHook final : public MessageFilter {
  public:
    explicit DialogHelpHook(Platform& platform) : p_(platform) {}
    ~DialogHelpHook() override { Remove(); }
    DialogHelpHook(const DialogHelpHook&) = delete;
    DialogHelpHook& operator=(const DialogHelpHook&) = delete;

    // A hook that is already installed is replaced, so that a dialog never holds two.
    void Install();
    void Remove();
    bool installed() const { return hook_ != 0; }

    // F1 going down: WM_HELPKEY to the active window, and the key goes no further. Everything
    // else is passed on to the next hook.
    LRESULT Filter(int code, const MSG& message) override;

  private:
    Platform& p_;
    HHOOK hook_ = 0;
};

}  // namespace lg
