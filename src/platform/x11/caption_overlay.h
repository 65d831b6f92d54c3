// One piece of what the program draws into another program's caption, shown on an X11 screen:
// a small override-redirect window that holds the image, lets every click through (an empty
// input shape) and stays just above the frame of the window whose caption it covers.
#pragma once

#include <xcb/xcb.h>

#include "platform/image.h"
#include "platform/win_types.h"

namespace lg {

class CaptionOverlay {
  public:
    // Shown at once at the screen point `at`, just above `below` in the stacking order.
    CaptionOverlay(xcb_connection_t* connection, const xcb_screen_t& screen, Point at,
                   const Image& image, xcb_window_t below);
    ~CaptionOverlay();
    CaptionOverlay(const CaptionOverlay&) = delete;
    CaptionOverlay& operator=(const CaptionOverlay&) = delete;

    void show(const Image& image);
    void moveTo(Point at);
    void stackAbove(xcb_window_t sibling);
    xcb_window_t id() const { return window_; }
    const Image& image() const { return image_; }
    Point position() const { return at_; }

  private:
    xcb_connection_t* connection_;
    const xcb_screen_t& screen_;
    xcb_window_t window_ = XCB_NONE;
    xcb_pixmap_t pixmap_ = XCB_NONE;
    Image image_;
    Point at_;
};

}  // namespace lg
