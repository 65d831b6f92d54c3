#include "platform/scenario/scenario_dialog_driver.h"

#include <fstream>
#include <iostream>

#include "platform/core/dialog_dump.h"
#include "platform/core/escaped_text.h"

namespace lg {

bool ScenarioColourChooser::choose(CHOOSECOLOR& record) {
    if (answers_.empty()) return false;
    const std::optional<std::uint32_t> answer = answers_.front();
    answers_.pop_front();
    if (!answer) return false;
    record.rgbResult = *answer;
    return true;
}

void ScenarioDialogDriver::post(const DialogAction& action) {
    dialogs_.windows().postTask([this, action] { run(action); });
}

namespace {

// The index of the list entry with exactly this text; -1 when there is none.
int EntryIndex(const DialogState& dialog, int id, const std::string& entry) {
    const ControlState* list = dialog.control(id);
    if (!list) return -1;
    for (std::size_t i = 0; i < list->entries.size(); ++i)
        if (list->entries[i] == entry) return static_cast<int>(i);
    return -1;
}

}  // namespace

void ScenarioDialogDriver::run(const DialogAction& action) {
    const HWND dialog = dialogs_.activeDialog();
    const std::string error = dialog ? runOn(dialog, action) : "no dialog is open";
    if (!error.empty()) {
        std::cerr << "lineglow: " << EscapedForMessage(action.where + ": " + error) << "\n";
    }
}

std::string ScenarioDialogDriver::runOn(HWND dialog, const DialogAction& action) {
    using Kind = DialogAction::Kind;
    const DialogState* state = dialogs_.dialog(dialog);
    switch (action.kind) {
        case Kind::Click:
            return dialogs_.click(dialog, action.id);
        case Kind::Text:
            return dialogs_.typeText(dialog, action.id, action.text);
        case Kind::Scroll:
            return dialogs_.scroll(dialog, action.id, action.code);
        case Kind::Select:
        case Kind::DoubleClick: {
            const ControlState* list = state->control(action.id);
            if (list && list->control.kind == ControlKind::List) {
                const int index = EntryIndex(*state, action.id, action.text);
                if (index < 0)
                    return "list " + std::to_string(action.id) + " has no entry " +
                           QuoteScenarioText(action.text);
                return action.kind == Kind::Select
                           ? dialogs_.selectEntry(dialog, action.id, index)
                           : dialogs_.doubleClickEntry(dialog, action.id, index);
            }
            return dialogs_.selectEntry(dialog, action.id, 0);  // says what is wrong
        }
        case Kind::Key:
            dialogs_.keyDown(dialog, action.code);
            return std::string();
        case Kind::Ok:
            dialogs_.enter(dialog);
            return std::string();
        case Kind::Cancel:
            dialogs_.cancel(dialog);
            return std::string();
        case Kind::Dump: {
            std::ofstream file(action.text, std::ios::binary | std::ios::trunc);
            file << DumpDialog(*state);
            file.flush();
            if (!file) return "cannot write " + action.text;
            return std::string();
        }
    }
    return std::string();
}

}  // namespace lg
