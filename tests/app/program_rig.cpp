#include "program_rig.h"

#include <gtest/gtest.h>

#include "main_window/lineglow_main.h"
#include "platform/scenario/scenario_parser.h"

namespace lg::test {

std::vector<std::string> ProgramRig::linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : transcript.lines()) {
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

std::optional<Scenario> ProgramRig::parse(const std::string& scenarioText) {
    ScenarioParseResult parsed = ParseScenario(scenarioText, windir.file("test.scn"));
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    if (!parsed.ok()) return std::nullopt;
    transcript.setEnabled(true);
    transcript.setPrinting(false);
    return std::move(parsed.scenario);
}

ProgramRun::ProgramRun(const Scenario& scenario, VirtualScheduler& scheduler,
                       Transcript& transcript, ScenarioMachine* machine,
                       ScenarioProgramControl::ImageWriter snapshots)
    : windows(scheduler, transcript),
      pump(scheduler),
      dialogs(windows, transcript),
      dialogDriver(dialogs, colours),
      control(windows, responder, std::move(snapshots), &dialogDriver),
      runner(scenario, scheduler, machine, control) {
    windows.setEventPump(&pump);
    windows.setMessageBoxResponder(&responder);
    dialogs.setColourChooser(&colours);
}

std::function<bool(HWND, UINT, WPARAM, LPARAM)> ProgramRun::poster() {
    return [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return windows.PostMessage(window, message, wParam, lParam);
    };
}

Platform ProgramRun::platform(const MachineServices& machine, std::vector<std::string> args) {
    return Platform{machine.comm,   machine.code,    machine.hardware, machine.clock,
                    machine.system, machine.profile, windows,          text,
                    machine.sound,  machine.shell,   dialogs,          machine.files,
                    std::move(args)};
}

int ProgramRun::run(Platform& platform) {
    runner.start();
    const int result = LineglowMain(platform);
    runner.stop();
    return result;
}

}  // namespace lg::test
