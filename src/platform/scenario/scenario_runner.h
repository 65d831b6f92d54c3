// Runs a scenario: every action is scheduled at its time from the moment start() is called
// (equal times in file order). Machine actions go to the ScenarioMachine (the emulated PC), program
// actions to the ProgramControl. With a loop, everything starts again one period after the previous
// round began, the period being the time of the last action; the machine carries on in the state
// the round left it in. After "end" nothing more runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/scheduler.h"
#include "platform/scenario/desktop_actions.h"
#include "platform/scenario/program_control.h"
#include "platform/scenario/scenario.h"
#include "platform/scenario/scenario_machine.h"

namespace lg {

class ScenarioRunner {
  public:
    // machine is nullptr on the host machine, where a scenario holds program actions only
    // (CheckScenarioForHost); machine actions are then skipped.
    ScenarioRunner(const Scenario& scenario, Scheduler& scheduler, ScenarioMachine* machine,
                   ProgramControl& program);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    void setLoop(bool loop) { loop_ = loop; }
    // Where the "window" actions go; without it they are skipped.
    void setDesktop(DesktopActions* desktop) { desktop_ = desktop; }
    void start();
    // Cancels everything not yet run.
    void stop();
    // True once every action has run without a loop, after "end", or after stop().
    bool finished() const { return finished_; }
    int rounds() const { return rounds_; }

  private:
    void scheduleRound(std::uint64_t origin);
    void runAction(std::size_t index);
    void runMachineAction(const ScenarioAction& action);
    // False when the action is not one for a dialog.
    bool runDialogAction(const ScenarioAction& action);

    std::vector<ScenarioAction> actions_;
    std::string fileName_;
    Scheduler& scheduler_;
    ScenarioMachine* machine_;
    ProgramControl& program_;
    DesktopActions* desktop_ = nullptr;
    bool loop_ = false;
    bool finished_ = false;
    int rounds_ = 0;
    std::uint64_t origin_ = 0;
    std::vector<Scheduler::EventId> pending_;
};

}  // namespace lg
