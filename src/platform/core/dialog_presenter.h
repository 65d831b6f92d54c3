// The side of the dialog system that shows dialogs to a user (the Qt dialog host): told when a
// dialog shows and ends and what the program changed, it reads the state back from the dialog
// system and hands the user's input to the dialog system's input entry points.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace lg {

enum DialogChange : std::uint32_t {
    kDialogText = 1u << 0,
    kDialogCheck = 1u << 1,
    kDialogEnabled = 1u << 2,
    kDialogEntries = 1u << 3,    // list entries added or removed
    kDialogSelection = 1u << 4,  // list selection
    kDialogLimit = 1u << 5,      // edit field text limit
    kDialogSelectAll = 1u << 6,  // the edit field's whole text is to be selected
};

class DialogPresenter {
  public:
    virtual ~DialogPresenter() = default;
    // The dialog is set up (its WM_INITDIALOG handled) and is to be shown, modal over its parent.
    virtual void dialogShown(HWND dialog) = 0;
    // The dialog ended; it goes away.
    virtual void dialogEnded(HWND dialog) = 0;
    virtual void controlChanged(HWND dialog, int id, std::uint32_t changes) = 0;
    // The program moved the keyboard focus (kNoId: none).
    virtual void focusChanged(HWND dialog, int id) = 0;
    virtual void beep() = 0;
};

}  // namespace lg
