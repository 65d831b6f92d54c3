// What the dialog system knows of one running dialog and its controls; the dialog host shows it
// from this record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/dialogs.h"
#include "platform/win_types.h"

namespace lg {

struct ControlState {
    ControlTemplate control;  // as the template gives it
    std::string text;         // edit and static text, button caption
    UINT check = BST_UNCHECKED;
    bool enabled = true;
    std::size_t limit = 0;  // edit fields: the longest text a user can enter; 0: no limit
    std::vector<std::string> entries;     // list boxes
    std::vector<std::string> selections;  // per entry, what DlgDirSelect gives; else empty
    std::vector<bool> directoryEntries;   // per entry of a directory listing
    int selection = LB_ERR;

    bool takesFocus() const;
};

struct DialogState {
    HWND handle = 0;
    HWND parent = 0;
    DialogTemplate dialog;
    DialogProc* proc = nullptr;
    std::vector<ControlState> controls;  // in template order
    int focus = kNoId;
    bool shown = false;
    bool ended = false;
    bool destroyed = false;       // WM_DESTROY was sent
    bool closeAnnounced = false;  // the presenter and the transcript know it ended
    int result = -1;

    ControlState* control(int id);
    const ControlState* control(int id) const;
    // The id Enter stands for: the default button's, else IDOK.
    int defaultId() const;
};

}  // namespace lg
