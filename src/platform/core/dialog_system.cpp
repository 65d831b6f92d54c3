#include "platform/core/dialog_system.h"

#include <algorithm>

#include "platform/messages.h"

namespace lg {

bool ControlState::takesFocus() const {
    switch (control.kind) {
        case ControlKind::Button:
        case ControlKind::Check:
        case ControlKind::Radio:
        case ControlKind::Edit:
        case ControlKind::List:
            return true;
        default:
            return false;
    }
}

ControlState* DialogState::control(int id) {
    if (id == kNoId) return nullptr;
    for (ControlState& c : controls)
        if (c.control.id == id) return &c;
    return nullptr;
}

const ControlState* DialogState::control(int id) const {
    return const_cast<DialogState*>(this)->control(id);
}

int DialogState::defaultId() const {
    for (const ControlState& c : controls)
        if (c.control.kind == ControlKind::Button && (c.control.style & kDefaultButton))
            return c.control.id;
    return IDOK;
}

// The window procedure of a dialog window: the dialog's logic first, then the dialog defaults
// (WM_CLOSE is IDCANCEL), then the window system's.
class DialogSystem::Window final : public WindowProc {
  public:
    Window(DialogSystem& system, DialogProc& proc) : system_(system), proc_(proc) {}

    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DESTROY) {
            DialogState* state = system_.find(window);
            if (!state || state->destroyed) return 0;
            state->destroyed = true;
            system_.announceClose(window);
        }
        if (proc_.DlgProc(window, message, wParam, lParam)) return 1;
        switch (message) {
            case WM_CLOSE:
                system_.command(window, IDCANCEL, BN_CLICKED);
                return 0;
            case WM_DESTROY:
            case WM_INITDIALOG:
                return 0;
            default:
                return system_.windows_.DefWindowProc(window, message, wParam, lParam);
        }
    }

  private:
    DialogSystem& system_;
    DialogProc& proc_;
};

DialogSystem::DialogSystem(WindowSystem& windows, Transcript& transcript,
                           DirectoryLister directories)
    : windows_(windows), transcript_(transcript), directories_(std::move(directories)) {}

DialogSystem::~DialogSystem() = default;

DialogState* DialogSystem::find(HWND dialog) {
    auto found = dialogs_.find(dialog);
    return found == dialogs_.end() ? nullptr : found->second.get();
}

const DialogState* DialogSystem::dialog(HWND dialog) const {
    auto found = dialogs_.find(dialog);
    return found == dialogs_.end() ? nullptr : found->second.get();
}

HWND DialogSystem::activeDialog() const {
    for (auto it = running_.rbegin(); it != running_.rend(); ++it) {
        const DialogState* state = dialog(*it);
        if (state && state->shown && !state->ended && !state->destroyed) return *it;
    }
    return 0;
}

ControlState* DialogSystem::controlOf(HWND dialog, int id) {
    DialogState* state = find(dialog);
    return state ? state->control(id) : nullptr;
}

void DialogSystem::changed(HWND dialog, int id, std::uint32_t changes) {
    const DialogState* state = find(dialog);
    if (presenter_ && state && state->shown && !state->destroyed)
        presenter_->controlChanged(dialog, id, changes);
}

void DialogSystem::command(HWND dialog, int id, UINT code) {
    windows_.SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MakeLParam(0, code));
}

int DialogSystem::DialogBoxIndirect(const DialogTemplate& dialog, HWND parent, DialogProc& proc) {
    if (windows_.quitting()) return -1;
    CreateWindowSpec spec;
    spec.title = dialog.caption;
    spec.style = WS_POPUP | WS_CAPTION | (dialog.systemMenu ? WS_SYSMENU : 0);
    spec.owner = parent;
    spec.dialog = true;
    auto procedure = std::make_unique<Window>(*this, proc);
    const HWND handle = windows_.CreateWindow(spec, procedure.get());
    procedures_[handle] = std::move(procedure);
    auto state = std::make_unique<DialogState>();
    state->handle = handle;
    state->parent = parent;
    state->dialog = dialog;
    state->proc = &proc;
    for (const ControlTemplate& control : dialog.controls) {
        ControlState c;
        c.control = control;
        c.text = control.text;
        state->controls.push_back(std::move(c));
    }
    dialogs_[handle] = std::move(state);
    running_.push_back(handle);

    windows_.SendMessage(handle, WM_INITDIALOG, 0, 0);
    DialogState* running = find(handle);
    if (running && !running->ended && !running->destroyed) {
        if (running->focus == kNoId) {
            for (const ControlState& c : running->controls) {
                if (c.takesFocus() && c.enabled && (c.control.style & kTabStop)) {
                    moveFocus(handle, c.control.id, false);
                    break;
                }
            }
        }
        windows_.ShowWindow(handle, SW_SHOWNORMAL);
        running = find(handle);
    }
    if (running && !running->ended && !running->destroyed) {
        running->shown = true;
        running->dialog.caption = windows_.GetWindowText(handle);
        transcript_.dialog(running->dialog.caption);
        if (presenter_) presenter_->dialogShown(handle);
        windows_.runModalLoop([this, handle] {
            const DialogState* s = find(handle);
            return !s || s->ended || s->destroyed;
        });
    }
    running = find(handle);
    const int result = running && running->ended ? running->result : -1;
    destroyDialog(handle);
    return result;
}

void DialogSystem::announceClose(HWND handle) {
    DialogState* state = find(handle);
    if (!state || !state->shown || state->closeAnnounced) return;
    state->closeAnnounced = true;
    transcript_.dialogClosed(state->dialog.caption);
    if (presenter_) presenter_->dialogEnded(handle);
}

void DialogSystem::destroyDialog(HWND handle) {
    announceClose(handle);
    DialogState* state = find(handle);
    const HWND parent = state ? state->parent : 0;
    if (windows_.IsWindow(handle)) windows_.DestroyWindow(handle);
    running_.erase(std::remove(running_.begin(), running_.end(), handle), running_.end());
    dialogs_.erase(handle);
    procedures_.erase(handle);
    if (windows_.IsWindow(parent) && !windows_.quitting()) windows_.nativeActivated(parent, true);
}

bool DialogSystem::EndDialog(HWND dialog, int result) {
    DialogState* state = find(dialog);
    if (!state || state->ended) return false;
    state->ended = true;
    state->result = result;
    // The caption the closing line names is the one the dialog has now.
    state->dialog.caption = windows_.GetWindowText(dialog);
    return true;
}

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

bool DialogSystem::DlgDirList(HWND dialog, std::string& path, int listId, int staticId,
                              UINT attributes) {
    const bool exclusive = (attributes & DDL_EXCLUSIVE) != 0;
    const bool directories = (attributes & DDL_DIRECTORY) != 0;
    const bool drives = (attributes & DDL_DRIVES) != 0;
    const bool files = !exclusive || (!directories && !drives);
    const std::optional<DirectoryListing> listing =
        directories_.list(path, files, directories, drives);
    if (!listing) return false;
    if (ControlState* list = controlOf(dialog, listId)) {
        list->entries.clear();
        list->selections.clear();
        list->directoryEntries.clear();
        for (const DirectoryEntry& entry : listing->entries) {
            list->entries.push_back(entry.shown);
            list->selections.push_back(entry.selected);
            list->directoryEntries.push_back(entry.directory);
        }
        list->selection = LB_ERR;
        changed(dialog, listId, kDialogEntries | kDialogSelection);
    }
    if (ControlState* label = controlOf(dialog, staticId)) {
        label->text = listing->directory;
        changed(dialog, staticId, kDialogText);
    }
    directories_.setCurrent(listing->directory);
    path = listing->mask;
    return true;
}

bool DialogSystem::DlgDirSelect(HWND dialog, std::string& selection, int listId) {
    const ControlState* list = controlOf(dialog, listId);
    selection.clear();
    if (!list || list->selection < 0 ||
        list->selection >= static_cast<int>(list->entries.size()))
        return false;
    const auto index = static_cast<std::size_t>(list->selection);
    selection = list->selections[index].empty() ? list->entries[index] : list->selections[index];
    return list->directoryEntries[index];
}

std::string DialogSystem::FullPath(std::string_view name) {
    return directories_.fullPath(name);
}

}  // namespace lg
