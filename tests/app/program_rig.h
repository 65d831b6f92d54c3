// What the rigs of the whole program share on either machine: the Windows and program folders,
// the transcript, and the parts of a run that do not depend on the machine. A run has the
// platform's own window system and dialog system on virtual time, its message boxes and dialogs
// answered by the scenario, text drawn with fixed metrics, and the scenario's runner.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/dialog_system.h"
#include "platform/core/event_pump.h"
#include "platform/core/transcript.h"
#include "platform/core/window_system.h"
#include "platform/platform.h"
#include "platform/sim/scenario.h"
#include "platform/sim/scenario_control.h"
#include "platform/sim/scenario_dialog_driver.h"
#include "platform/sim/scenario_runner.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace lg::test {

class ProgramRig {
  public:
    void writeIni(const std::string& text) const { windir.write("LINEGLOW.INI", text); }
    void writeSystemIni(const std::string& text) const { windir.write("SYSTEM.INI", text); }
    std::string ini() const { return windir.read("LINEGLOW.INI"); }
    const std::vector<std::string>& lines() const { return transcript.lines(); }
    // The transcript lines that start with prefix.
    std::vector<std::string> linesStartingWith(const std::string& prefix) const;

    // Called with the window system before the program starts.
    std::function<void(WindowSystem&)> configure;

    TempDir windir;
    TempDir progdir;
    Transcript transcript;

  protected:
    // The scenario text (named test.scn in the Windows directory), with the transcript made
    // ready to record the run; nothing, and a failed expectation, when it does not parse.
    std::optional<Scenario> parse(const std::string& scenarioText);
};

// The services of the machine a run is on.
struct MachineServices {
    CommApi& comm;
    CodeSpace& code;
    Hardware& hardware;
    Clock& clock;
    System& system;
    Profile& profile;
    Sound& sound;
    Shell& shell;
};

class ProgramRun {
  public:
    // machine: the emulated PC that the scenario's machine lines act on; nullptr on the host
    // machine. snapshots takes what the scenario's "snapshot FILE" shows.
    ProgramRun(const Scenario& scenario, VirtualScheduler& scheduler, Transcript& transcript,
               SimMachine* machine, ScenarioProgramControl::ImageWriter snapshots);
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // What a driver calls to post its notifications: into the window system's queue.
    std::function<bool(HWND, UINT, WPARAM, LPARAM)> poster();
    Platform platform(const MachineServices& machine, std::vector<std::string> args);
    // Runs the program to its end under the scenario; what its message loop returned.
    int run(Platform& platform);

    WindowSystem windows;
    HeadlessPump pump;
    ScenarioResponder responder;
    FakeTextRenderer text;
    DialogSystem dialogs;
    ScenarioColourChooser colours;
    ScenarioDialogDriver dialogDriver;
    ScenarioProgramControl control;
    ScenarioRunner runner;
};

}  // namespace lg::test
