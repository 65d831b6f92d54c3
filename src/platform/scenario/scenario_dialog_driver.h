// How a scenario reaches the program's dialogs: its click, text, scroll, select, dblclick, key,
// ok, cancel and dump actions go to the active dialog (the innermost one running), queued
// behind the messages already posted so that they follow the command that opens the dialog;
// its colour answers go to the program's next colour dialogs. An action that finds no dialog,
// no such control or entry, or a disabled control is noted on standard error and the run goes
// on.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/core/colour_chooser.h"
#include "platform/core/dialog_system.h"
#include "platform/scenario/program_control.h"

namespace lg {

// Answers the colour dialog in a scenario run: each answer once, in order; without one the
// colour dialog is cancelled.
class ScenarioColourChooser final : public ColourChooser {
  public:
    void queue(std::optional<std::uint32_t> colour) { answers_.push_back(colour); }
    bool choose(CHOOSECOLOR& record) override;

  private:
    std::deque<std::optional<std::uint32_t>> answers_;
};

class ScenarioDialogDriver {
  public:
    ScenarioDialogDriver(DialogSystem& dialogs, ScenarioColourChooser& colours)
        : dialogs_(dialogs), colours_(colours) {}

    // Queues the action behind the posted messages.
    void post(const DialogAction& action);
    // Carries it out now.
    void run(const DialogAction& action);
    void answerColour(std::optional<std::uint32_t> colour) { colours_.queue(colour); }

  private:
    std::string runOn(HWND dialog, const DialogAction& action);

    DialogSystem& dialogs_;
    ScenarioColourChooser& colours_;
};

}  // namespace lg
