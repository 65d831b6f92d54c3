// The other programs' windows of the screen that Qt shows the program on: the X11 desktop when
// Qt runs on X11, with its events handled from Qt's event loop. Elsewhere (Wayland) there are
// none, and the first time the title-bar mode asks for them standard error says so once. The
// offscreen platform of headless runs has no other programs and says nothing.
#pragma once

#include <memory>

#include "platform/core/foreign_desktop.h"
#include "platform/core/window_system.h"

class QSocketNotifier;

namespace lg {

class X11Desktop;

class ScreenDesktop {
  public:
    // Attaches the desktop to the window system; detaches it when destroyed.
    explicit ScreenDesktop(WindowSystem& windows);
    ~ScreenDesktop();
    ScreenDesktop(const ScreenDesktop&) = delete;
    ScreenDesktop& operator=(const ScreenDesktop&) = delete;

  private:
    WindowSystem& windows_;
    std::unique_ptr<X11Desktop> x11_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<ForeignDesktop> unavailable_;
};

}  // namespace lg
