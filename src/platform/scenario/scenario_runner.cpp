#include "platform/scenario/scenario_runner.h"

#include <algorithm>

namespace lg {

namespace {

struct DialogKindOf {
    ActionKind action;
    DialogAction::Kind dialog;
};
constexpr DialogKindOf kDialogKinds[] = {
    {ActionKind::Click, DialogAction::Kind::Click},
    {ActionKind::Text, DialogAction::Kind::Text},
    {ActionKind::Scroll, DialogAction::Kind::Scroll},
    {ActionKind::Select, DialogAction::Kind::Select},
    {ActionKind::DoubleClick, DialogAction::Kind::DoubleClick},
    {ActionKind::Key, DialogAction::Kind::Key},
    {ActionKind::Ok, DialogAction::Kind::Ok},
    {ActionKind::Cancel, DialogAction::Kind::Cancel},
    {ActionKind::Dump, DialogAction::Kind::Dump},
};

}  // namespace

ScenarioRunner::ScenarioRunner(const Scenario& scenario, Scheduler& scheduler,
                               ScenarioMachine* machine, ProgramControl& program)
    : actions_(scenario.actions),
      fileName_(scenario.fileName),
      scheduler_(scheduler),
      machine_(machine),
      program_(program) {}

ScenarioRunner::~ScenarioRunner() {
    stop();
}

void ScenarioRunner::start() {
    finished_ = false;
    rounds_ = 0;
    if (actions_.empty()) {
        finished_ = true;
        return;
    }
    scheduleRound(scheduler_.now());
}

void ScenarioRunner::stop() {
    for (Scheduler::EventId id : pending_) scheduler_.cancel(id);
    pending_.clear();
    finished_ = true;
}

void ScenarioRunner::scheduleRound(std::uint64_t origin) {
    origin_ = origin;
    ++rounds_;
    pending_.clear();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        pending_.push_back(scheduler_.at(origin + actions_[i].at, [this, i] { runAction(i); }));
    }
}

void ScenarioRunner::runAction(std::size_t index) {
    const ScenarioAction& action = actions_[index];
    switch (action.kind) {
        case ActionKind::Answer:
            program_.answerNext(action.yes);
            break;
        case ActionKind::Close:
            program_.close();
            break;
        case ActionKind::EndSession:
            program_.endSession();
            break;
        case ActionKind::Menu:
            program_.menu(action.menuId);
            break;
        case ActionKind::Snapshot:
            program_.snapshot(action.text);
            break;
        case ActionKind::Window:
            if (desktop_) desktop_->run(action);
            break;
        case ActionKind::End:
            stop();
            program_.end();
            return;
        case ActionKind::Colour:
            program_.answerColour(action.colour);
            break;
        case ActionKind::Mouse:
            program_.mouseClick(action.x, action.y, action.ctrl);
            break;
        case ActionKind::History:
            program_.exportHistory(action.text);
            break;
        default:
            if (!runDialogAction(action)) runMachineAction(action);
            break;
    }
    if (index + 1 < actions_.size() || finished_) return;
    if (!loop_) {
        pending_.clear();
        finished_ = true;
        return;
    }
    // A scenario whose actions all stand at time 0 repeats a millisecond later.
    const std::uint64_t period = std::max<std::uint64_t>(actions_.back().at, 1);
    scheduleRound(origin_ + period);
}

bool ScenarioRunner::runDialogAction(const ScenarioAction& action) {
    for (const DialogKindOf& kind : kDialogKinds) {
        if (kind.action != action.kind) continue;
        DialogAction dialog;
        dialog.kind = kind.dialog;
        dialog.id = action.controlId;
        dialog.text = action.text;
        dialog.code = action.code;
        dialog.where =
            fileName_ + ":" + std::to_string(action.line) + ": " + ActionName(action.kind);
        if (kind.dialog != DialogAction::Kind::Ok && kind.dialog != DialogAction::Kind::Cancel &&
            kind.dialog != DialogAction::Kind::Key && kind.dialog != DialogAction::Kind::Dump)
            dialog.where += " " + std::to_string(action.controlId);
        program_.dialog(dialog);
        return true;
    }
    return false;
}

void ScenarioRunner::runMachineAction(const ScenarioAction& action) {
    if (!machine_) return;
    switch (action.kind) {
        case ActionKind::Line:
            machine_->setLine(action.port, action.statusLine, action.drive);
            break;
        case ActionKind::Lpt:
            machine_->setLptRegister(action.port, action.lptRegister, action.value);
            break;
        case ActionKind::Receive:
            machine_->receive(action.port, action.text);
            break;
        case ActionKind::Ring:
            machine_->ring(action.port, action.count);
            break;
        case ActionKind::Hangup:
            machine_->hangup(action.port);
            break;
        case ActionKind::ProgramOpen:
            machine_->programOpen(action.port);
            break;
        case ActionKind::ProgramWrite:
            machine_->programWrite(action.text);
            break;
        case ActionKind::ProgramClose:
            machine_->programClose();
            break;
        default:
            break;
    }
}

}  // namespace lg
