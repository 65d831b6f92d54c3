// The whole program on the Linux host machine, in this process and without a screen: the host's
// comm driver, register view and system over a fake kernel tree (sysfs, procfs and a device
// folder whose nodes lead where the test wants, ptys for ports), the real kernel for every
// open, and a scenario of program actions in virtual time.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/fake_sysfs.h"
#include "platform/core/help_viewer.h"
#include "program_rig.h"
#include "support/temp_dir.h"

namespace lg::test {

class HostRig : public ProgramRig {
  public:
    // Runs the scenario text (it must end the run with "end") with the program's parameters.
    // Returns what the message loop returned.
    int run(const std::string& scenarioText, std::vector<std::string> args = {});

    // A node of the fake device folder, by its name there.
    std::string dev(const std::string& name) const { return sysfs.roots.dev + "/" + name; }

    FakeSysfs sysfs;
    TempDir locks;
    std::vector<std::string> notes;       // what the host told the user on standard error
    std::vector<std::string> drawnTexts;  // every text drawn into the panel, in order
    // The texts of the main window's system menu 400 ms into the run.
    std::vector<std::string> menu;
    // When set, help goes through the host's shell and F1 routing to this viewer (otherwise
    // help calls are only noted in the transcript).
    HelpViewer* help = nullptr;
    // What "Watch also" does on this machine; none: it watches one port at a time.
    std::function<std::string(std::string_view device)> watchAlso;
};

}  // namespace lg::test
