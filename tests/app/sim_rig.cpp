#include "sim_rig.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "main_window/lineglow_main.h"
#include "platform/core/dialog_system.h"
#include "platform/core/emulated_desktop.h"
#include "platform/core/event_pump.h"
#include "platform/core/profile_ini.h"
#include "platform/sim/scenario_control.h"
#include "platform/sim/scenario_parser.h"
#include "platform/sim/scenario_runner.h"
#include "platform/sim/sim_machine.h"
#include "support/fake_platform.h"

namespace lg::test {

namespace {
std::array<std::uint8_t, 5> entryBytes(const CodeSpace& code, FarPtr entry) {
    std::array<std::uint8_t, 5> bytes{};
    for (int i = 0; i < 5; ++i) {
        bytes[static_cast<std::size_t>(i)] =
            code.ReadByte(entry.selector, static_cast<std::uint16_t>(entry.offset + i));
    }
    return bytes;
}
}  // namespace

std::vector<std::string> SimRig::linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : transcript.lines()) {
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

const Image* SimRig::snapshot(const std::string& name) const {
    auto found = snapshots.find(windir.file(name));
    return found == snapshots.end() ? nullptr : &found->second;
}

int SimRig::run(const std::string& scenarioText, std::vector<std::string> args) {
    ScenarioParseResult parsed = ParseScenario(scenarioText, windir.file("test.scn"));
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    if (!parsed.ok()) return -1;
    transcript.setEnabled(true);
    transcript.setPrinting(false);

    IniProfile profile(windir.path());
    VirtualScheduler scheduler;
    SimMachine machine(parsed.scenario->machine, scheduler, profile, transcript, windir.path(),
                       progdir.path());
    CodeSpace code;
    CommApi comm(machine.comm(), code);
    machine.attachCommApi(comm);
    WindowSystem windows(scheduler, transcript);
    HeadlessPump pump(scheduler);
    windows.setEventPump(&pump);
    ScenarioResponder responder;
    windows.setMessageBoxResponder(&responder);
    machine.setMessagePoster([&windows](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        return windows.PostMessage(w, m, wp, lp);
    });
    FakeTextRenderer text;
    DialogSystem dialogs(windows, transcript);
    ScenarioColourChooser colours;
    dialogs.setColourChooser(&colours);
    ScenarioDialogDriver dialogDriver(dialogs, colours);
    if (configure) configure(windows);

    readEntryBefore = entryBytes(code, comm.readCommEntry());
    writeEntryBefore = entryBytes(code, comm.writeCommEntry());
    Platform platform{comm,    code,    machine.hardware(), machine.clock(), machine.system(),
                      profile, windows, text,               machine.sound(), machine.shell(),
                      dialogs, std::move(args)};
    platform.history = &history;
    ScenarioProgramControl control(windows, responder,
                                   [&](const Image& image, const std::string& path) {
                                       snapshots[path] = image;
                                       snapshotWindowRects[path] =
                                           windows.GetWindowRect(windows.mainWindow());
                                       return true;
                                   },
                                   &dialogDriver);
    control.setHistory(&history);
    ScenarioRunner runner(*parsed.scenario, scheduler, &machine, control);
    EmulatedDesktop desktop(windows);
    DesktopActions desktopActions(desktop, [this](const Image& image, const std::string& file) {
        windowSnapshots[std::filesystem::path(file).filename().string()] = image;
        return true;
    });
    runner.setDesktop(&desktopActions);
    runner.start();
    int result = LineglowMain(platform);
    runner.stop();
    for (const char* name : {"term", "editor", "dialog"}) {
        if (HWND window = desktop.byName(name)) windowsAtEnd[name] = desktop.render(window);
    }
    readEntryAfter = entryBytes(code, comm.readCommEntry());
    writeEntryAfter = entryBytes(code, comm.writeCommEntry());
    mainWindowLeft = windows.mainWindow() != 0 && windows.IsWindow(windows.mainWindow());
    return result;
}

}  // namespace lg::test
