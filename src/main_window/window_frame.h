// The main window's frame: minimised and restored, its caption hidden and shown by a double
// click, and its position followed for the settings.
#pragma once

#include "display/lamp_display.h"
#include "main_window/main_timers.h"
#include "main_window/window_context.h"

namespace lg {

class WindowFrame {
  public:
    WindowFrame(WindowContext& window, LampDisplay& display, MainTimers& timers);

    // SC_MINIMIZE: the panel becomes its icon.
    void Minimize();
    // WM_QUERYOPEN: the icon becomes the panel again.
    LRESULT OnQueryOpen();
    // WM_NCLBUTTONDBLCLK: the caption hidden or shown, the panel staying where it is.
    void ToggleCaption();
    // WM_MOVE: the window's position, as the settings keep it.
    void OnMove(LPARAM clientOrigin);
    // The window at the panel's size again (after the Setup & About dialog), unless minimised.
    void FitPanel();
    // A hidden caption shown again before the switch to another port, at the panel's size.
    void ShowCaptionBeforeSwitch();
    // A hidden caption shown again at the close, the window keeping its size.
    void ShowCaptionAtClose();

  private:
    // The caption style back on; returns the window's rectangle.
    Rect ShowCaptionStyle();
    // The height the caption adds to the window.
    int CaptionLift();

    WindowContext& w_;
    Platform& p_;
    LampDisplay& display_;
    MainTimers& timers_;
};

}  // namespace lg
