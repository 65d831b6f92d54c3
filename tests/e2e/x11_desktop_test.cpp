// What the X11 desktop makes of other programs' windows under openbox: an xterm is a normal
// captioned window with all its boxes; as a dialog, without decorations, minimised, or as one
// of this process's windows it does not qualify; a transient window leads to its main window.
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/messages.h"
#include "platform/x11/x11_desktop.h"
#include "x_session.h"

namespace lg {
namespace {

using test::XSession;

constexpr std::uint32_t kBoxes = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;

class X11DesktopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!session.missing().empty()) GTEST_SKIP() << session.missing();
        desktop = X11Desktop::Connect(session.display());
        ASSERT_NE(desktop, nullptr);
    }

    xcb_window_t xterm(const std::string& title, const std::string& geometry) {
        session.start({"xterm", "-geometry", geometry, "-title", title, "-e", "sleep", "600"});
        xcb_window_t window = XCB_NONE;
        session.waitFor([&] { return (window = session.clientNamed(title)) != XCB_NONE; });
        session.xdotool({"windowactivate", "--sync", std::to_string(window)});
        return window;
    }
    void setProperty(xcb_window_t window, const std::string& name, xcb_atom_t type,
                     std::vector<std::uint32_t> values) {
        xcb_change_property(session.x(), XCB_PROP_MODE_REPLACE, window, session.atom(name), type,
                            32, static_cast<std::uint32_t>(values.size()), values.data());
        xcb_flush(session.x());
    }
    // The active window's style once the desktop has seen the change.
    std::uint32_t activeStyle(std::uint32_t mask, std::uint32_t expected) {
        std::uint32_t style = 0;
        session.waitFor(
            [&] {
                desktop->processEvents();
                const HWND active = desktop->activeWindow();
                const auto info = active ? desktop->window(active) : std::nullopt;
                style = info ? info->style : 0;
                return (style & mask) == expected;
            },
            3000);
        return style & mask;
    }

    XSession session;
    std::unique_ptr<X11Desktop> desktop;
};

TEST_F(X11DesktopTest, StyleOfAnXtermFromItsTypeStateAndActions) {
    const xcb_window_t term = xterm("x11 terminal", "80x24+100+100");
    const std::uint32_t all = WS_DLGFRAME | WS_POPUP | WS_MINIMIZE | kBoxes;
    EXPECT_EQ(activeStyle(all, WS_DLGFRAME | kBoxes), WS_DLGFRAME | kBoxes);
    const HWND active = desktop->activeWindow();
    const Rect frame = session.frameRect(term);
    EXPECT_EQ(desktop->window(active)->rect, frame) << "the frame, extents included";
    EXPECT_EQ(desktop->window(active)->parent, 0u);

    setProperty(term, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
                {session.atom("_NET_WM_WINDOW_TYPE_DIALOG")});
    EXPECT_EQ(activeStyle(WS_POPUP, WS_POPUP), WS_POPUP) << "a dialog";
    setProperty(term, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM,
                {session.atom("_NET_WM_WINDOW_TYPE_NORMAL")});
    EXPECT_EQ(activeStyle(WS_POPUP, 0), 0u);

    // Without decorations openbox gives it no frame extents: no caption to draw into.
    setProperty(term, "_MOTIF_WM_HINTS", session.atom("_MOTIF_WM_HINTS"), {2, 0, 0, 0, 0});
    EXPECT_EQ(activeStyle(WS_DLGFRAME, 0), 0u);
    setProperty(term, "_MOTIF_WM_HINTS", session.atom("_MOTIF_WM_HINTS"), {2, 0, 1, 0, 0});
    EXPECT_EQ(activeStyle(WS_DLGFRAME, WS_DLGFRAME), WS_DLGFRAME);

    // A window of this process is the program's own: the desktop does not answer for it.
    setProperty(term, "_NET_WM_PID", XCB_ATOM_CARDINAL, {static_cast<std::uint32_t>(getpid())});
    EXPECT_TRUE(session.waitFor(
        [&] {
            desktop->processEvents();
            return desktop->activeWindow() == 0;
        },
        3000));
}

TEST_F(X11DesktopTest, TransientWindowLeadsToItsMainWindowAndMinimisedIsIconic) {
    const xcb_window_t term = xterm("x11 terminal", "80x24+100+100");
    const xcb_window_t dialog = xterm("x11 dialog", "30x5+200+200");
    setProperty(dialog, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW, {term});
    HWND parent = 0;
    EXPECT_TRUE(session.waitFor(
        [&] {
            desktop->processEvents();
            const HWND active = desktop->activeWindow();
            const auto info = active ? desktop->window(active) : std::nullopt;
            parent = info ? info->parent : 0;
            return parent != 0;
        },
        3000));
    ASSERT_NE(parent, 0u);
    EXPECT_EQ(desktop->window(parent)->rect, session.frameRect(term));

    session.xdotool({"windowminimize", "--sync", std::to_string(term)});
    EXPECT_TRUE(session.waitFor(
        [&] {
            desktop->processEvents();
            const auto info = desktop->window(parent);
            return info && (info->style & WS_MINIMIZE);
        },
        3000));
}

}  // namespace
}  // namespace lg
