// A run on the Linux host machine: real devices, real time.
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>

#include "app/lineglow_main.h"
#include "launch/device_argument.h"
#include "launch/host_modem.h"
#include "platform/host/host_polling.h"
#include "launch/launch.h"
#include "launch/program_files.h"
#include "launch/termination.h"
#include "display/bitmap_resource.h"
#include "platform/core/dialog_system.h"
#include "platform/qt/qt_colour_chooser.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_image.h"
#include "platform/sim/scenario_control.h"
#include "platform/core/profile_ini.h"
#include "platform/core/window_system.h"
#include "platform/host/alsa_sound.h"
#include "platform/host/host_clock.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "platform/host/dialog_help.h"
#include "platform/host/host_shell.h"
#include "platform/host/host_system.h"
#include "platform/host/spy_replay.h"
#include "platform/qt/qt_descriptor_watch.h"
#include "platform/qt/qt_event_pumps.h"
#include "platform/qt/qt_history_window.h"
#include "platform/qt/qt_help_window.h"
#include "platform/qt/qt_message_box_responder.h"
#include "platform/qt/qt_presenter.h"
#include "platform/qt/qt_text_renderer.h"
#include "platform/qt/screen_desktop.h"
#include "platform/sim/scenario_parser.h"
#include "platform/sim/sim_sound.h"
#include "platform/sim/scenario_runner.h"
#include "spyshim/runtime_folder.h"

namespace lg {

namespace {
constexpr std::uint64_t kModemPollMs = 5;

}  // namespace

int RunOnHost(PlatformOptions options, std::optional<Scenario> scenario,
              const std::string& executablePath) {
    if (!ResolveDirectories(options)) return 1;
    IniProfile profile(options.windir);
    const std::string systemIni = options.windir + "/SYSTEM.INI";
    host::HostPortOptions portOptions;
    portOptions.freshness = host::ProgramFreshness;
    for (const std::string& parameter : options.programArgs) {
        if (options.modemPty && NamesADevice(parameter)) {
            std::cerr << "lineglow: --modem-pty brings its own device; give a port number "
                      << "(1-4), not " << parameter << "\n";
            return 2;
        }
    }
    DeviceArgument named = TakeDeviceArgument(options.programArgs, host::DeviceMap(profile, systemIni));
    if (!named.ok) {
        std::cerr << "lineglow: " << named.error << "\n";
        return 2;
    }
    if (named.device) portOptions.devices.push_back(*named.device);
    const std::string dataDirectory = FindDataDirectory(executablePath);
    InstallProgramFiles(dataDirectory, options.progdir);

    Transcript transcript;
    transcript.setEnabled(scenario.has_value());
    RealScheduler scheduler;
    // Ports on the network wake the loop when their sockets are ready.
    QtDescriptorWatch descriptors;
    portOptions.watch = &descriptors;
    portOptions.scheduler = &scheduler;
    std::unique_ptr<HostModem> modem;
    if (options.modemPty) {
        modem = HostModem::Start(scheduler, options.programArgs);
        if (!modem) return 1;
        modem->configure(portOptions);
    }
    HostCommDriver driver(profile, systemIni, std::move(portOptions));
    HostHardware hardware(driver, HostHardwareOptions{options.directIo});
    HostSystem system(profile, options.windir, options.progdir, &driver.ports());
    HostClock clock;
    AlsaSound speaker;
    // A scenario run prints the sounds it plays, as on the emulated PC.
    SimSound transcribedSound(transcript);
    transcribedSound.playThrough(&speaker);
    Sound& sound = scenario ? static_cast<Sound&>(transcribedSound) : speaker;
    QtHelpWindow help(dataDirectory + "/help");
    DialogHelp dialogHelp(help);
    HostShell shell(std::nullopt, &dialogHelp, &transcript);
    CodeSpace code;
    CommApi comm(driver, code);
    // lineglow-spy's programs find the rings in the user's runtime folder, when it is private.
    const spyring::RuntimeFolder runtime =
        spyring::FindRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"));
    host::SpyReplay::Options spyOptions;
    spyOptions.ringDirectory = runtime.path;
    spyOptions.noRings = runtime.problem;
    spyOptions.listening = [&comm, &code] { return SpyListens(comm, code); };
    host::SpyReplay spyReplay(driver, comm, std::move(spyOptions));

    WindowSystem windows(scheduler, transcript);
    QtPresenter presenter(windows);
    ScreenDesktop desktop(windows);
    QtMessageBoxResponder messageBoxes(windows, &presenter);
    ScenarioResponder scenarioAnswers;
    if (scenario) {
        windows.setMessageBoxResponder(&scenarioAnswers);
    } else {
        windows.setMessageBoxResponder(&messageBoxes);
    }
    DialogSystem dialogs(windows, transcript);
    dialogs.setHelpKeyWatcher(&dialogHelp);
    QtDialogHost dialogHost(dialogs, &presenter);
    dialogHost.setImageSource([](std::string_view name) { return LoadBitmap(name); });
    QtColourChooser colours(windows, &dialogHost, &presenter);
    ScenarioColourChooser scenarioColours;
    dialogs.setColourChooser(scenario ? static_cast<ColourChooser*>(&scenarioColours) : &colours);
    ScenarioDialogDriver dialogDriver(dialogs, scenarioColours);
    QtRealTimePump pump(scheduler);
    windows.setEventPump(&pump);
    driver.setNotificationPoster(
        [&windows](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            return windows.PostMessage(window, message, wParam, lParam);
        });
    // The driver watches its devices (notifications, devices that come and go) from the loop.
    // Other programs' traffic reaches the comm spy right after.
    HostPolling polling(scheduler, driver, spyReplay, comm, code);
    polling.start();
    std::function<void()> pollModem = [&] {
        modem->poll();
        scheduler.after(kModemPollMs, pollModem);
    };
    if (modem) scheduler.after(kModemPollMs, pollModem);
    QtTextRenderer text;
    TerminationHandler termination([&windows] {
        if (HWND main = windows.mainWindow()) windows.PostMessage(main, WM_TERMINATE, 0, 0);
    });

    QtHistoryWindow history;
    history.setHelp([&help] { help.showNamed("history"); });
    Platform platform{comm,    code, hardware, clock, system,  profile,
                      windows, text, sound,    shell, dialogs, options.programArgs};
    platform.history = &history;
    ScenarioProgramControl control(windows, scenarioAnswers, SavePng, &dialogDriver);
    control.setHistory(&history);
    std::unique_ptr<ScenarioRunner> runner;
    if (scenario) {
        runner = std::make_unique<ScenarioRunner>(*scenario, scheduler, nullptr, control);
        runner->start();
    }
    return LineglowMain(platform);
}

}  // namespace lg
