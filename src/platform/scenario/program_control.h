// What a scenario asks of the program itself (its main window and its dialogs), as opposed to
// the machine. The platform's main loop implements it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lg {

// An action for the program's active dialog.
struct DialogAction {
    enum class Kind { Click, Text, Scroll, Select, DoubleClick, Key, Ok, Cancel, Dump };
    Kind kind = Kind::Ok;
    int id = 0;              // the control
    std::string text;        // Text: the new text; Select, DoubleClick: the entry; Dump: the file
    std::uint16_t code = 0;  // Scroll: the scroll code; Key: the virtual key
    std::string where;       // "FILE:LINE ACTION", for messages
};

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
    // Input for the active dialog; it reaches the dialog after the messages already posted
    // (such as the menu command that opens it).
    virtual void dialog(const DialogAction& action) = 0;
    // The answer of the next colour dialog, as 0x00BBGGRR; nothing: it is cancelled.
    virtual void answerColour(std::optional<std::uint32_t> colour) = 0;
    // A left click (press and release) at a point of the main window's client area, with Ctrl
    // held or not; it reaches the window after the messages already posted.
    virtual void mouseClick(int x, int y, bool ctrl) {
        (void)x;
        (void)y;
        (void)ctrl;
    }
    // The history of the watched port is exported to a CSV file, as the history window's
    // export does it; after the messages already posted.
    virtual void exportHistory(const std::string& file) { (void)file; }
};

}  // namespace lg
