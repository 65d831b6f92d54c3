// The watched port: chosen at set-up (as saved or given, or found by the automatic port check),
// listed in the system menu with a check mark, switched to from there, moved to another device
// by "D&evice...", and its settings loaded from and saved to its section of LINEGLOW.INI.
#pragma once

#include <cstdint>

#include "display/lamp_display.h"
#include "main_window/fresh_lamp_watch.h"
#include "main_window/main_timers.h"
#include "main_window/watched_port_history.h"
#include "main_window/window_context.h"
#include "main_window/window_frame.h"

namespace lg {

class PortSwitch {
  public:
    // A switch takes along what follows the watched port: the texts and the spy font (display),
    // the line watch (fresh), the notifications and timers, a hidden caption (frame) and the
    // history.
    PortSwitch(WindowContext& window, LampDisplay& display, FreshLampWatch& fresh,
               MainTimers& timers, WindowFrame& frame, WatchedPortHistory& history);

    // The watched port's settings, read from and written to its section.
    void LoadSettings();
    void SaveSettings();

    // Without the automatic port check: the port given or saved, every port taken for there.
    void ChooseWithoutCheck();
    // With it: every port tested, the port given or saved kept if it is there, else the first
    // serial port, else a parallel port for the next start. False when the program does not
    // start; the user was told why.
    bool ChooseWithCheck();
    // The ports that are there and "D&evice...", appended to the system menu.
    void AppendMenuItems();
    // At set-up: the chosen port tested and checked in the menu, its line settings and its
    // condition read.
    void TestWatchedPort();

    // A port chosen in the system menu (1-4, 129-131).
    void SwitchTo(std::int16_t port);
    // "D&evice...".
    void ChooseDevice();
    // At the close: the watched port, when it is there, becomes the port of the next start, and
    // its settings are saved.
    void RememberAtClose();

  private:
    void FollowPortDevice();

    WindowContext& w_;
    Platform& p_;
    LampDisplay& display_;
    FreshLampWatch& fresh_;
    MainTimers& timers_;
    WindowFrame& frame_;
    WatchedPortHistory& history_;
    bool deviceOpen_ = false;
};

}  // namespace lg
