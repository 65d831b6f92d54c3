// A scenario as read from its file: the machine it runs on and its timed actions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/scenario/machine_config.h"

namespace lg {

enum class ActionKind {
    Line,
    Lpt,
    Receive,
    Ring,
    Hangup,
    ProgramOpen,
    ProgramWrite,
    ProgramClose,
    Answer,
    Close,
    EndSession,
    Menu,
    Snapshot,
    Window,
    End,
    Click,
    Text,
    Scroll,
    Select,
    DoubleClick,
    Key,
    Ok,
    Cancel,
    Dump,
    Colour,
    Mouse,
    History,
};

// What a "window" action does to a window of another program on the emulated desktop.
enum class WindowVerb { Open, Activate, Minimize, Restore, Move, Size, Close, Snapshot };

// One "at" line. Only the fields of its kind mean anything.
struct ScenarioAction {
    std::uint64_t at = 0;  // milliseconds from time 0
    int line = 0;          // where it stands in the file
    ActionKind kind = ActionKind::End;
    int port = 0;  // n of COMn or LPTn
    StatusLine statusLine = StatusLine::Cts;
    LineDrive drive = LineDrive::Auto;
    LptRegister lptRegister = LptRegister::Data;
    std::uint8_t value = 0;
    std::string text;  // receive, program write; snapshot, history: the file, resolved
    int count = 0;     // ring
    bool yes = true;   // answer
    int menuId = 0;
    int controlId = 0;                    // click, text, scroll, select, dblclick
    std::uint16_t code = 0;               // scroll: the scroll code; key: the virtual key
    std::optional<std::uint32_t> colour;  // colour: 0x00BBGGRR; nothing: cancel
    // window: the window's name in the scenario ("lineglow" is the program's main window).
    std::string windowName;
    WindowVerb windowVerb = WindowVerb::Open;
    std::string windowTitle;  // open
    std::string windowOwner;  // open: the window a dialog belongs to
    std::uint32_t windowStyle = 0;
    int x = 0, y = 0;           // open, move; mouse: the client point
    bool ctrl = false;          // mouse: Ctrl held
    int width = 0, height = 0;  // open, size
};

using Action = ScenarioAction;

struct Scenario {
    std::string fileName;
    MachineConfig machine;                // machine, modem, windows, dos and start lines applied
    std::vector<ScenarioAction> actions;  // in time order; equal times in file order
};

// The action word of a kind ("line", "program open", ...).
const char* ActionName(ActionKind kind);
// The actions of the machine: line, lpt, receive, ring, hangup and the program actions.
bool ActionNeedsEmulatedPc(const Action& action);
// Whether the scenario has "window" actions: it runs on a desktop of its own.
bool OpensWindows(const Scenario& scenario);

}  // namespace lg
