// The other programs' windows of an X11 screen with an EWMH window manager. The active window is
// the root's _NET_ACTIVE_WINDOW; a window's style comes from its type, state and allowed actions
// (a normal window with a minimise action has WS_MINIMIZEBOX; dialogs, utilities, splash
// screens and override-redirect windows are popups; hidden or unmapped is iconic); its rectangle
// is its frame (_NET_FRAME_EXTENTS), and a window without frame extents (client-side
// decorations) has no caption. What the program draws into a caption is shown in caption
// overlays that follow the window, and go when it loses the focus, is minimised, resized or
// closed, or its title changes. The program's own windows (those of this process) are not
// described: the window system answers for them.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/foreign_desktop.h"
#include "platform/x11/caption_overlay.h"
#include "platform/x11/client_properties.h"

namespace lg {

class X11Desktop final : public ForeignDesktop {
  public:
    // Connects to the display (the DISPLAY of the environment when empty); nullptr when there
    // is none.
    static std::unique_ptr<X11Desktop> Connect(const std::string& display = "");
    ~X11Desktop() override;
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // The connection's descriptor, readable when events arrived; processEvents handles them.
    int fileDescriptor() const;
    void processEvents();

    // ForeignDesktop.
    HWND activeWindow() override;
    std::optional<ForeignWindowInfo> window(HWND window) override;
    void drawIntoCaption(HWND window, const Rect& dest, const Image& image) override;
    void redrawCaption(HWND window) override;
    void ownWindowActivated() override;

    // For tests: the number of caption overlays shown now.
    std::size_t overlayCount() const;

  private:
    struct Piece {
        Rect dest;  // as the program drew it, in its window's coordinates
        std::unique_ptr<CaptionOverlay> overlay;
    };
    struct Tracked {
        xcb_window_t client = XCB_NONE;
        xcb_window_t frame = XCB_NONE;          // the window manager's frame: the root's child
        std::optional<ForeignWindowInfo> info;  // cached until an event says it changed
        bool own = false;
        int captionTop = 0;     // the frame's top extent
        int captionHeight = 0;  // the caption's rows where the program draws
        std::vector<Piece> pieces;
        Rect drawnFor;  // the frame when the pieces were drawn
    };

    X11Desktop(xcb_connection_t* connection, int screen);
    void handle(const xcb_generic_event_t& event);
    HWND track(xcb_window_t client);
    Tracked* find(HWND window);
    Tracked* findClient(xcb_window_t window);
    const std::optional<ForeignWindowInfo>& describe(Tracked& tracked);
    std::optional<ForeignWindowInfo> read(Tracked& tracked);
    // The window's style and frame; its caption's rows and its parent are noted on the way.
    ForeignWindowInfo interpret(Tracked& tracked, const ClientProperties& client);
    // Finds the window manager's frame around the client and asks to hear of its moves.
    void findFrame(Tracked& tracked);
    xcb_window_t readActive();
    void wipe(Tracked& tracked);
    void wipeAll();
    void followFrame(Tracked& tracked);
    void forget(xcb_window_t client);

    xcb_connection_t* connection_;
    xcb_ewmh_connection_t ewmh_{};
    xcb_screen_t* screen_ = nullptr;
    xcb_atom_t wmState_ = XCB_NONE;
    bool canShow_ = false;  // the screen takes our pixels as they are
    std::uint32_t ownPid_ = 0;
    std::map<HWND, Tracked> tracked_;
    std::map<xcb_window_t, HWND> byClient_;
    HWND next_ = kFirstForeignWindow;
    std::optional<xcb_window_t> active_;  // cached _NET_ACTIVE_WINDOW
};

}  // namespace lg
