// DTR and RTS under the user's hand: the system menu's "Raise/Drop" items, checked while their
// line is up, and a click with Ctrl held on the DTR or RTS lamp of the two modem layouts. A plain
// click on a lamp still drags the window, so a line never changes by accident. Dropping DTR
// while carrier is present ends the call and is asked first.
#pragma once

#include <optional>

#include "main_window/fresh_lamp_watch.h"
#include "main_window/watched_port_history.h"
#include "main_window/window_context.h"

namespace lg {

class ControlLines {
  public:
    // The lamps of the modem layouts (fresh) and the history follow a line the user changed.
    ControlLines(WindowContext& window, FreshLampWatch& fresh, WatchedPortHistory& history);

    // The "Raise/Drop" items, at the end of the system menu.
    void AppendMenuItems();
    // WM_INITMENU: before the menu opens, the items show whether their line is up, and they and
    // the history are greyed where the watched port has no modem lines.
    void OnInitMenu(HMENU menu);
    // The line of the DTR or RTS lamp raised when it is down, dropped when it is up.
    void Toggle(SerialLamp line);

    // WM_NCHITTEST: the panel is dragged by any point (HTCAPTION), except the DTR and RTS lamps
    // while Ctrl is held: there the press reaches the client area as a click.
    LRESULT OnHitTest(WPARAM wParam, LPARAM lParam);
    // WM_LBUTTONDOWN and WM_LBUTTONUP: a click is pressed and let go on the same lamp, Ctrl held
    // all the while.
    void OnLeftButtonDown(WPARAM keys, LPARAM clientPoint);
    void OnLeftButtonUp(WPARAM keys, LPARAM clientPoint);

  private:
    std::optional<SerialLamp> LampAt(Point client);

    WindowContext& w_;
    Platform& p_;
    FreshLampWatch& fresh_;
    WatchedPortHistory& history_;
    std::optional<SerialLamp> pressedLamp_;  // a DTR or RTS lamp the left button went down on
};

}  // namespace lg
