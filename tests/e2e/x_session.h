// An X server of its own (Xvfb, display number chosen by the server) with openbox, for the
// end-to-end tests: it starts the programs of a test, finds their windows, reads their
// properties, takes screenshots and drives the pointer through xdotool.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/win_types.h"
#include "running_program.h"
#include "support/temp_dir.h"

namespace lg::test {

// LSAN_OPTIONS for the programs of a test, with the leaks of the system's libraries left out
// (sanitizer builds).
std::string LeakSuppressions();

class XSession {
  public:
    XSession();
    ~XSession();

    // Empty when the session runs; otherwise why it could not start (the test is skipped).
    const std::string& missing() const { return missing_; }
    const std::string& display() const { return display_; }

    // Starts a program on this display; it ends with the session (or when stopped).
    RunningProgram& start(const std::vector<std::string>& argv,
                          std::vector<std::string> environment = {});
    int xdotool(const std::vector<std::string>& args);

    // Polls until done() holds; false after timeoutMs.
    bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000);

    xcb_connection_t* x() const { return connection_; }
    xcb_window_t root() const { return root_; }
    xcb_atom_t atom(const std::string& name);

    // The managed windows (_NET_CLIENT_LIST), and the first whose name starts with prefix.
    std::vector<xcb_window_t> clients();
    std::vector<xcb_window_t> stacking();  // _NET_CLIENT_LIST_STACKING, bottom first
    xcb_window_t clientNamed(const std::string& prefix);
    std::string nameOf(xcb_window_t window);
    // The top-level windows that show what lineglow draws into other programs' captions.
    std::vector<xcb_window_t> captionOverlays();
    // The window on the screen (its client area), and with the window manager's frame.
    Rect clientRect(xcb_window_t window);
    Rect frameRect(xcb_window_t window);
    std::vector<std::uint32_t> cardinals(xcb_window_t window, const std::string& property);
    // A property of 32-bit values of any type (WM_STATE).
    std::vector<std::uint32_t> words(xcb_window_t window, const std::string& property);
    std::vector<xcb_atom_t> atoms(xcb_window_t window, const std::string& property);
    xcb_window_t activeWindow();
    Image screenshot(const Rect& area);
    // Where the programs' output goes.
    std::string log(const std::string& name) const { return dir_.read(name + ".log"); }
    const TempDir& dir() const { return dir_; }

  private:
    std::vector<std::uint32_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);

    TempDir dir_;
    std::string missing_;
    std::string display_;
    std::vector<std::unique_ptr<RunningProgram>> children_;  // the X server first
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
};

}  // namespace lg::test
