// What a scenario asks of the program itself (its main window), as opposed to the machine.
// The platform's main loop implements it.
#pragma once

#include <string>

namespace lg {

class ProgramControl {
  public:
    virtual ~ProgramControl() = default;
    // The next question box gets this answer (boxes without one are answered yes).
    virtual void answerNext(bool yes) = 0;
    // A close request reaches the main window.
    virtual void close() = 0;
    // Windows is ending: WM_ENDSESSION with wParam not 0.
    virtual void endSession() = 0;
    // A system-menu command.
    virtual void menu(int id) = 0;
    // The main window's client area as last painted (the icon while minimised), as PNG.
    virtual void snapshot(const std::string& file) = 0;
    // The program is closed and the run ends.
    virtual void end() = 0;
};

}  // namespace lg
