// A run on the emulated PC: simulated time, the scenario's machine, its actions.
#include <fstream>
#include <iostream>

#include "display/bitmap_resource.h"
#include "launch/launch.h"
#include "launch/program_files.h"
#include "launch/screen_desktop.h"
#include "launch/termination.h"
#include "main_window/lineglow_main.h"
#include "platform/core/dialog_system.h"
#include "platform/core/emulated_desktop.h"
#include "platform/core/system_code_space.h"
#include "platform/core/virtual_time_pump.h"
#include "platform/core/window_system.h"
#include "platform/host/sound/alsa_sound.h"
#include "platform/posix/profile_ini.h"
#include "platform/qt/qt_colour_chooser.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_event_pumps.h"
#include "platform/qt/qt_history_window.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_presenter.h"
#include "platform/qt/qt_text_renderer.h"
#include "platform/scenario/demo_scenario.h"
#include "platform/scenario/desktop_actions.h"
#include "platform/scenario/scenario_control.h"
#include "platform/scenario/scenario_parser.h"
#include "platform/scenario/scenario_runner.h"
#include "platform/sim/sim_machine.h"
#include "settings/number_syntax.h"

namespace lg {

namespace {

bool namesAPort(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size() && i < 2; ++i) {
        if (!args[i].empty() && ConvertNumber(args[i]).ok && args[i][0] != '$') return true;
    }
    return false;
}

void writeIfMissing(const std::string& path, const std::string& text) {
    if (std::ifstream(path)) return;
    std::ofstream(path, std::ios::binary) << text;
}

// The demo's own settings; its COM1 runs at 19200 bps, so the high-speed lamp lights.
void writeDemoSettings(const std::string& windir) {
    writeIfMissing(windir + "/LINEGLOW.INI", DemoIniText());
    writeIfMissing(windir + "/WIN.INI", "[ports]\nCOM1:=19200,n,8,1,x\n");
}

}  // namespace

int RunOnEmulatedPc(PlatformOptions options, Scenario scenario, const std::string& executablePath) {
    std::vector<std::string> temporary;
    if (!ResolveDirectories(options, &temporary)) return 1;
    if (!temporary.empty()) {
        std::cerr << "lineglow: the demo keeps its settings in " << options.windir
                  << " and its call logs in " << options.progdir << " until it ends\n";
    }
    if (options.demo) {
        writeDemoSettings(options.windir);
        if (!namesAPort(options.programArgs))
            options.programArgs.insert(options.programArgs.begin(), "1");
    }
    InstallProgramFiles(FindDataDirectory(executablePath), options.progdir);

    Transcript transcript;
    transcript.setEnabled(!options.scenarioFile.empty());
    IniProfile profile(options.windir);
    VirtualScheduler scheduler;
    SimMachine machine(scenario.machine, scheduler, profile, transcript, options.windir,
                       options.progdir);
    // The demo, shown to a person, plays its sounds; scenario runs only print them.
    std::optional<AlsaSound> speaker;
    if (options.demo && !options.mute) {
        speaker.emplace();
        machine.sound().playThrough(&*speaker);
    }
    SystemCodeSpace code;
    CommApi comm(machine.comm(), code);
    machine.attachCommApi(comm);

    WindowSystem windows(scheduler, transcript);
    QtPresenter presenter(windows);
    ScenarioResponder responder;
    windows.setMessageBoxResponder(&responder);
    DialogSystem dialogs(windows, transcript);
    QtDialogHost dialogHost(dialogs, &presenter);
    dialogHost.setImageSource([](std::string_view name) { return LoadBitmap(name); });
    // The demo is for people: its colour dialog is the real one; scenarios answer their own.
    QtColourChooser colours(windows, &dialogHost, &presenter);
    ScenarioColourChooser scenarioColours;
    dialogs.setColourChooser(options.demo ? static_cast<ColourChooser*>(&colours)
                                          : &scenarioColours);
    ScenarioDialogDriver dialogDriver(dialogs, scenarioColours);
    std::optional<double> speed;
    if (options.simSpeed > 0) speed = options.simSpeed;
    VirtualTimePump pump(scheduler, speed, QtVirtualTimeHooks());
    windows.setEventPump(&pump);
    machine.setMessagePoster([&windows](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        return windows.PostMessage(window, message, wParam, lParam);
    });
    QtTextRenderer text;
    TerminationHandler termination([&windows] {
        if (HWND main = windows.mainWindow()) windows.PostMessage(main, WM_TERMINATE, 0, 0);
    });

    QtHistoryWindow history;
    Platform platform{comm,
                      code,
                      machine.hardware(),
                      machine.clock(),
                      machine.system(),
                      profile,
                      windows,
                      text,
                      machine.sound(),
                      machine.shell(),
                      dialogs,
                      machine.files(),
                      options.programArgs};
    platform.history = &history;
    ScenarioProgramControl control(windows, responder, SavePng, &dialogDriver);
    control.setHistory(&history);
    ScenarioRunner runner(scenario, scheduler, &machine, control);
    // A scenario that opens windows of other programs has a desktop of its own; the demo and
    // other scenarios see the windows of the screen.
    std::optional<EmulatedDesktop> emulatedDesktop;
    std::optional<ScreenDesktop> screenDesktop;
    std::optional<DesktopActions> desktopActions;
    if (!OpensWindows(scenario)) {
        screenDesktop.emplace(windows);
    } else {
        emulatedDesktop.emplace(windows);
        desktopActions.emplace(*emulatedDesktop, SavePng);
        runner.setDesktop(&*desktopActions);
    }
    runner.setLoop(options.demo);
    runner.start();
    LineglowMain(platform);
    runner.stop();
    RemoveTemporaryDirectories(temporary);
    return 0;
}

}  // namespace lg
