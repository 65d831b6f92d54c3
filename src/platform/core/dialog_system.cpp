// Running the modal dialogs: made from their templates as windows of the window system, run in
// a nested loop until they end, then destroyed; and the beep they sound.
#include "platform/core/dialog_system.h"

#include <algorithm>

#include "platform/messages.h"

namespace lg {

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

void DialogSystem::MessageBeep(UINT) {
    transcript_.beep();
    if (presenter_) presenter_->beep();
}

}  // namespace lg
