// The controls of the dialogs as the program sets and reads them: texts, check marks, enabled
// states, the focus and the entries of list boxes. A change is shown by the presenter, and an
// edit field's new text or a focus change reaches the dialog's logic as a user's would.
#include <algorithm>

#include "platform/core/dialog_system.h"

namespace lg {

void DialogSystem::SetDlgItemText(HWND dialog, int id, std::string_view text) {
    ControlState* control = controlOf(dialog, id);
    if (!control) return;
    control->text = std::string(text);
    changed(dialog, id, kDialogText);
    if (control->control.kind == ControlKind::Edit) command(dialog, id, EN_CHANGE);
}

std::string DialogSystem::GetDlgItemText(HWND dialog, int id, std::size_t maxChars) {
    const ControlState* control = controlOf(dialog, id);
    if (!control) return std::string();
    return control->text.substr(0, std::min(maxChars, control->text.size()));
}

void DialogSystem::CheckDlgButton(HWND dialog, int id, UINT check) {
    ControlState* control = controlOf(dialog, id);
    if (!control || control->check == check) return;
    control->check = check;
    changed(dialog, id, kDialogCheck);
}

UINT DialogSystem::IsDlgButtonChecked(HWND dialog, int id) {
    const ControlState* control = controlOf(dialog, id);
    return control ? control->check : BST_UNCHECKED;
}

void DialogSystem::EnableDlgItem(HWND dialog, int id, bool enable) {
    ControlState* control = controlOf(dialog, id);
    if (!control || control->enabled == enable) return;
    control->enabled = enable;
    changed(dialog, id, kDialogEnabled);
}

bool DialogSystem::IsDlgItemEnabled(HWND dialog, int id) {
    const ControlState* control = controlOf(dialog, id);
    return control && control->enabled;
}

void DialogSystem::LimitDlgItemText(HWND dialog, int id, std::size_t maxChars) {
    ControlState* control = controlOf(dialog, id);
    if (!control) return;
    control->limit = maxChars;
    changed(dialog, id, kDialogLimit);
}

void DialogSystem::SelectDlgItemText(HWND dialog, int id) {
    if (controlOf(dialog, id)) changed(dialog, id, kDialogSelectAll);
}

int DialogSystem::GetFocusId(HWND dialog) {
    const DialogState* state = find(dialog);
    return state ? state->focus : kNoId;
}

void DialogSystem::SetFocusId(HWND dialog, int id) {
    moveFocus(dialog, id, true);
}

void DialogSystem::moveFocus(HWND dialog, int id, bool tellPresenter) {
    DialogState* state = find(dialog);
    if (!state || state->focus == id) return;
    const ControlState* target = state->control(id);
    if (id != kNoId && (!target || !target->takesFocus())) return;
    const int previous = state->focus;
    state->focus = id;
    if (tellPresenter && presenter_ && state->shown) presenter_->focusChanged(dialog, id);
    auto notify = [&](int control, UINT listCode, UINT editCode) {
        const ControlState* c = state->control(control);
        if (!c) return;
        if (c->control.kind == ControlKind::List) command(dialog, control, listCode);
        if (c->control.kind == ControlKind::Edit) command(dialog, control, editCode);
    };
    notify(previous, LBN_KILLFOCUS, EN_KILLFOCUS);
    state = find(dialog);
    if (state && state->focus == id) notify(id, LBN_SETFOCUS, EN_SETFOCUS);
}

void DialogSystem::ListReset(HWND dialog, int id) {
    ControlState* control = controlOf(dialog, id);
    if (!control) return;
    control->entries.clear();
    control->selections.clear();
    control->directoryEntries.clear();
    control->selection = LB_ERR;
    changed(dialog, id, kDialogEntries | kDialogSelection);
}

int DialogSystem::ListAddString(HWND dialog, int id, std::string_view text) {
    ControlState* control = controlOf(dialog, id);
    if (!control || control->control.kind != ControlKind::List) return LB_ERR;
    auto at = control->entries.end();
    if (control->control.style & kSorted) {
        at = std::upper_bound(control->entries.begin(), control->entries.end(), std::string(text));
    }
    const int index = static_cast<int>(at - control->entries.begin());
    control->entries.insert(at, std::string(text));
    control->selections.insert(control->selections.begin() + index, std::string());
    control->directoryEntries.insert(control->directoryEntries.begin() + index, false);
    if (control->selection >= index) ++control->selection;
    changed(dialog, id, kDialogEntries);
    return index;
}

int DialogSystem::ListCount(HWND dialog, int id) {
    const ControlState* control = controlOf(dialog, id);
    return control ? static_cast<int>(control->entries.size()) : LB_ERR;
}

std::string DialogSystem::ListText(HWND dialog, int id, int index) {
    const ControlState* control = controlOf(dialog, id);
    if (!control || index < 0 || index >= static_cast<int>(control->entries.size()))
        return std::string();
    return control->entries[static_cast<std::size_t>(index)];
}

int DialogSystem::ListCurSel(HWND dialog, int id) {
    const ControlState* control = controlOf(dialog, id);
    return control ? control->selection : LB_ERR;
}

void DialogSystem::ListSetCurSel(HWND dialog, int id, int index) {
    ControlState* control = controlOf(dialog, id);
    if (!control) return;
    if (index < 0 || index >= static_cast<int>(control->entries.size())) index = LB_ERR;
    if (control->selection == index) return;
    control->selection = index;
    changed(dialog, id, kDialogSelection);
}
}  // namespace lg
