// How a scenario reaches the program: its close, endsession, menu, snapshot and end actions go
// to the main window, its answers go to the program's next question boxes, and its dialog
// actions to the dialog driver.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/core/message_box_responder.h"
#include "platform/core/window_system.h"
#include "platform/history.h"
#include "platform/image.h"
#include "platform/scenario/program_control.h"
#include "platform/scenario/scenario_dialog_driver.h"

namespace lg {

// Answers message boxes in a scenario run: a question box (MB_YESNO) takes the next answer of
// the scenario (Yes when none is left), every other box is answered OK.
class ScenarioResponder final : public MessageBoxResponder {
  public:
    void queue(bool yes) { answers_.push_back(yes); }
    int answer(HWND owner, std::string_view text, std::string_view caption, UINT style) override;

  private:
    std::deque<bool> answers_;
};

class ScenarioProgramControl final : public ProgramControl {
  public:
    using ImageWriter = std::function<bool(const Image&, const std::string& path)>;

    // Without a dialog driver, dialog actions are noted as having no dialog.
    ScenarioProgramControl(WindowSystem& windows, ScenarioResponder& responder,
                           ImageWriter writePng, ScenarioDialogDriver* dialogs = nullptr)
        : windows_(windows),
          responder_(responder),
          writePng_(std::move(writePng)),
          dialogs_(dialogs) {}

    void answerNext(bool yes) override { responder_.queue(yes); }
    void close() override;
    void endSession() override;
    void menu(int id) override;
    void snapshot(const std::string& file) override;
    void end() override;
    void dialog(const DialogAction& action) override;
    void answerColour(std::optional<std::uint32_t> colour) override;
    void mouseClick(int x, int y, bool ctrl) override;
    void exportHistory(const std::string& file) override;
    // The history window the program attaches its history to.
    void setHistory(HistoryViewer* history) { history_ = history; }

    bool ended() const { return ended_; }

  private:
    WindowSystem& windows_;
    ScenarioResponder& responder_;
    ImageWriter writePng_;
    ScenarioDialogDriver* dialogs_;
    HistoryViewer* history_ = nullptr;
    bool ended_ = false;
};

}  // namespace lg
