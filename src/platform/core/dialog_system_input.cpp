// The input side of the dialog system: what a user does, from the screen or a scenario.
#include "platform/core/dialog_system.h"

namespace lg {

namespace {

// "a button", "an edit field".
std::string Describe(ControlKind kind) {
    const std::string_view name = ControlKindName(kind);
    const bool vowel = name.find_first_of("aeiou") == 0;
    const char* suffix = kind == ControlKind::Edit ? " field" : "";
    return (vowel ? "an " : "a ") + std::string(name) + suffix;
}

}  // namespace

std::string DialogSystem::inputTarget(HWND dialog, int id, ControlKind kind,
                                      ControlState** control) {
    DialogState* state = find(dialog);
    if (!state || !state->shown || state->ended || state->destroyed) return "no dialog is open";
    ControlState* target = state->control(id);
    if (!target) return "the dialog has no control " + std::to_string(id);
    const bool buttonLike =
        kind == ControlKind::Button &&
        (target->control.kind == ControlKind::Check || target->control.kind == ControlKind::Radio);
    if (target->control.kind != kind && !buttonLike) {
        return "control " + std::to_string(id) + " is " + Describe(target->control.kind) +
               ", not " + Describe(kind);
    }
    if (!target->enabled) return "control " + std::to_string(id) + " is disabled";
    *control = target;
    return std::string();
}

std::string DialogSystem::click(HWND dialog, int id) {
    ControlState* control = nullptr;
    std::string error = inputTarget(dialog, id, ControlKind::Button, &control);
    if (!error.empty()) return error;
    moveFocus(dialog, id, true);
    command(dialog, id, BN_CLICKED);
    return std::string();
}

std::string DialogSystem::typeText(HWND dialog, int id, std::string_view text) {
    ControlState* control = nullptr;
    std::string error = inputTarget(dialog, id, ControlKind::Edit, &control);
    if (!error.empty()) return error;
    moveFocus(dialog, id, true);
    control = controlOf(dialog, id);
    if (!control) return std::string();
    control->text = std::string(text);
    if (control->limit > 0 && control->text.size() > control->limit)
        control->text.resize(control->limit);
    changed(dialog, id, kDialogText);
    command(dialog, id, EN_CHANGE);
    return std::string();
}

std::string DialogSystem::scroll(HWND dialog, int id, UINT code) {
    ControlState* control = nullptr;
    std::string error = inputTarget(dialog, id, ControlKind::Spinner, &control);
    if (!error.empty()) return error;
    windows_.SendMessage(dialog, WM_VSCROLL, static_cast<WPARAM>(code),
                         MakeLParam(static_cast<std::uint16_t>(id), 0));
    return std::string();
}

std::string DialogSystem::selectEntry(HWND dialog, int id, int index) {
    ControlState* control = nullptr;
    std::string error = inputTarget(dialog, id, ControlKind::List, &control);
    if (!error.empty()) return error;
    if (index < 0 || index >= static_cast<int>(control->entries.size()))
        return "list " + std::to_string(id) + " has no entry " + std::to_string(index);
    moveFocus(dialog, id, true);
    control = controlOf(dialog, id);
    if (!control || index >= static_cast<int>(control->entries.size())) return std::string();
    if (control->selection != index) {
        control->selection = index;
        changed(dialog, id, kDialogSelection);
        command(dialog, id, LBN_SELCHANGE);
    }
    return std::string();
}

std::string DialogSystem::doubleClickEntry(HWND dialog, int id, int index) {
    std::string error = selectEntry(dialog, id, index);
    if (!error.empty()) return error;
    command(dialog, id, LBN_DBLCLK);
    return std::string();
}

void DialogSystem::focusInput(HWND dialog, int id) {
    const DialogState* state = find(dialog);
    if (!state || !state->shown || state->ended) return;
    const ControlState* control = state->control(id);
    if (!control || !control->enabled) return;
    moveFocus(dialog, id, false);
}

void DialogSystem::enter(HWND dialog) {
    const DialogState* state = find(dialog);
    if (!state || !state->shown || state->ended || state->destroyed) return;
    const int id = state->defaultId();
    if (const ControlState* button = state->control(id); button && !button->enabled) return;
    command(dialog, id, BN_CLICKED);
}

void DialogSystem::cancel(HWND dialog) {
    const DialogState* state = find(dialog);
    if (!state || !state->shown || state->ended || state->destroyed) return;
    if (const ControlState* button = state->control(IDCANCEL); button && !button->enabled) return;
    command(dialog, IDCANCEL, BN_CLICKED);
}

void DialogSystem::keyDown(HWND dialog, WPARAM key) {
    const DialogState* state = find(dialog);
    if (!state || !state->shown || state->ended || state->destroyed) return;
    MSG message{dialog, WM_KEYDOWN, key, 0};
    HelpKeyWatcher* watcher = key == VK_F1 ? helpKeys_ : nullptr;
    if (watcher) watcher->helpKeyDown(state->dialog.name);
    filters_.run(MSGF_DIALOGBOX, message);
    if (watcher) watcher->helpKeyHandled();
}

}  // namespace lg
