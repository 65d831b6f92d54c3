// The side of the window system that shows windows to a user (the Qt side on screen); the
// window system tells it what changed and it reads the state back from the window system.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace lg {

enum WindowChange : std::uint32_t {
    kChangeGeometry = 1u << 0,
    kChangeStyle = 1u << 1,  // caption on or off, system-menu and minimise boxes
    kChangeVisible = 1u << 2,
    kChangeIconic = 1u << 3,
    kChangeTopmost = 1u << 4,
    kChangeText = 1u << 5,
    kChangeImage = 1u << 6,     // a paint changed the client or icon image (paintedChange)
    kChangeCaption = 1u << 7,   // the caption is to be drawn again (active or inactive)
    kChangeRaise = 1u << 8,     // brought to the top of the z-order
    kChangeActivate = 1u << 9,  // the program made this window the active one
    kChangeBackground = 1u << 10,
    kChangeDesktopIcons = 1u << 11,  // SetDesktopIcons gave other pictures
};

class WindowPresenter {
  public:
    virtual ~WindowPresenter() = default;
    virtual Size screenSize() const = 0;
    virtual void windowCreated(HWND window) = 0;
    virtual void windowDestroyed(HWND window) = 0;
    virtual void windowChanged(HWND window, std::uint32_t changes) = 0;
    // Shows the system menu with its top-left at a screen point; a choice comes back through
    // WindowSystem::systemMenuChosen.
    virtual void openSystemMenu(HWND window, Point screen) = 0;
    // The left button went down on the caption at a screen point: the user may drag.
    virtual void beginDrag(HWND window, Point screen) = 0;
    // SC_MOVE: the window follows the pointer (or the arrow keys) until a click or Enter.
    virtual void beginKeyboardMove(HWND window) = 0;
};

}  // namespace lg
