// A run on the Linux host machine: real devices, real time. A run that names several devices
// shows one panel per device in this one process: each panel is the program as a run of its own
// would be, with a machine of its own (comm driver, registers, spy, sound, dialogs, help,
// history) on the shared loop, desktop and settings file.
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>

#include "display/bitmap_resource.h"
#include "launch/device_argument.h"
#include "launch/host_modem.h"
#include "launch/launch.h"
#include "launch/panel_files.h"
#include "launch/panel_profile.h"
#include "launch/program_files.h"
#include "launch/screen_desktop.h"
#include "launch/termination.h"
#include "main_window/monitor_window.h"
#include "platform/core/dialog_system.h"
#include "platform/core/system_code_space.h"
#include "platform/core/transcribed_sound.h"
#include "platform/core/window_system.h"
#include "platform/host/devices/named_device.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "platform/host/host_polling.h"
#include "platform/host/sound/alsa_sound.h"
#include "platform/host/sound/panel_sound.h"
#include "platform/host/spy_replay/spy_replay.h"
#include "platform/host/system/dialog_help.h"
#include "platform/host/system/host_clock.h"
#include "platform/host/system/host_shell.h"
#include "platform/host/system/host_system.h"
#include "platform/port_numbers.h"
#include "platform/posix/disk_files.h"
#include "platform/posix/profile_ini.h"
#include "platform/qt/qt_colour_chooser.h"
#include "platform/qt/qt_descriptor_watch.h"
#include "platform/qt/qt_dialog_host.h"
#include "platform/qt/qt_event_pumps.h"
#include "platform/qt/qt_help_window.h"
#include "platform/qt/qt_history_window.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_message_box_responder.h"
#include "platform/qt/qt_presenter.h"
#include "platform/qt/qt_text_renderer.h"
#include "platform/scenario/scenario_control.h"
#include "platform/scenario/scenario_parser.h"
#include "platform/scenario/scenario_runner.h"
#include "settings/settings_file.h"
#include "spyshim/runtime_folder.h"
#include "start_up/command_line.h"

namespace lg {

namespace {

// lineglow-spy's programs find the rings in the user's runtime folder, when it is private.
host::SpyReplay::Options SpyOptions(CommApi& comm, CodeSpace& code) {
    const spyring::RuntimeFolder runtime =
        spyring::FindRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"));
    host::SpyReplay::Options options;
    options.ringDirectory = runtime.path;
    options.noRings = runtime.problem;
    options.listening = [&comm, &code] { return SpyListens(comm, code); };
    return options;
}

// What the panels of a run share: the settings file, the loop, the window system and the
// desktop, and the scenario's view of the run.
struct SharedHost {
    SharedHost(PlatformOptions& options, bool scenarioRun)
        : profile(options.windir),
          windows(scheduler, transcript),
          presenter(windows),
          desktop(windows),
          messageBoxes(windows, &presenter),
          pump(scheduler) {
        transcript.setEnabled(scenarioRun);
        if (scenarioRun) {
            windows.setMessageBoxResponder(&scenarioAnswers);
        } else {
            windows.setMessageBoxResponder(&messageBoxes);
        }
        windows.setEventPump(&pump);
    }

    IniProfile profile;
    Transcript transcript;
    RealScheduler scheduler;
    // Ports on the network wake the loop when their sockets are ready.
    QtDescriptorWatch descriptors;
    WindowSystem windows;
    QtPresenter presenter;
    ScreenDesktop desktop;
    QtMessageBoxResponder messageBoxes;
    ScenarioResponder scenarioAnswers;
    QtRealTimePump pump;
    QtTextRenderer text;
};

// The machine of one panel.
struct HostPanel {
    HostPanel(SharedHost& shared, Profile& profile, const PlatformOptions& options,
              const std::string& systemIni, const std::string& progdir,
              const std::string& dataDirectory, host::HostPortOptions portOptions,
              std::vector<std::string> args, bool scenarioRun)
        : driver(profile, systemIni, std::move(portOptions)),
          hardware(driver, HostHardwareOptions{options.directIo}),
          system(profile, options.windir, progdir, &driver.ports()),
          panelSound(speaker),
          transcribedSound(shared.transcript),
          help(dataDirectory + "/help"),
          dialogHelp(help),
          shell(std::nullopt, &dialogHelp, &shared.transcript),
          comm(driver, code),
          spyReplay(driver, comm, SpyOptions(comm, code)),
          dialogs(shared.windows, shared.transcript),
          dialogHost(dialogs, &shared.presenter),
          colours(shared.windows, &dialogHost, &shared.presenter),
          dialogDriver(dialogs, scenarioColours),
          polling(shared.scheduler, driver, spyReplay, comm, code),
          platform{comm,
                   code,
                   hardware,
                   clock,
                   system,
                   profile,
                   shared.windows,
                   shared.text,
                   scenarioRun ? static_cast<Sound&>(transcribedSound) : panelSound,
                   shell,
                   dialogs,
                   files,
                   std::move(args)} {
        // A scenario run prints the sounds it plays, as on the emulated PC.
        transcribedSound.playThrough(&panelSound);
        dialogs.setHelpKeyWatcher(&dialogHelp);
        dialogHost.setImageSource([](std::string_view name) { return LoadBitmap(name); });
        dialogs.setColourChooser(scenarioRun ? static_cast<ColourChooser*>(&scenarioColours)
                                             : &colours);
        driver.setNotificationPoster(
            [&windows = shared.windows](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
                return windows.PostMessage(window, message, wParam, lParam);
            });
        history.setHelp([this] { help.showNamed("history"); });
        platform.history = &history;
    }

    HostCommDriver driver;
    HostHardware hardware;
    HostSystem system;
    HostClock clock;
    AlsaSound speaker;
    PanelSound panelSound;
    TranscribedSound transcribedSound;
    QtHelpWindow help;
    DialogHelp dialogHelp;
    HostShell shell;
    SystemCodeSpace code;
    CommApi comm;
    host::SpyReplay spyReplay;
    DialogSystem dialogs;
    QtDialogHost dialogHost;
    QtColourChooser colours;
    ScenarioColourChooser scenarioColours;
    ScenarioDialogDriver dialogDriver;
    // The driver watches its devices (notifications, devices that come and go) from the loop.
    // Other programs' traffic reaches the comm spy right after.
    HostPolling polling;
    QtHistoryWindow history;
    DiskFiles files;
    Platform platform;
    std::unique_ptr<MonitorWindow> window;
    std::string name;  // the device, when the panel is one of several
};

// The panel's main window shows its device where the desktop names windows.
void CreatePanelWindow(SharedHost& shared, HostPanel& panel) {
    panel.window = std::make_unique<MonitorWindow>(panel.platform);
    panel.window->Create();
    if (!panel.name.empty()) shared.windows.setPanelName(panel.window->MainWindow(), panel.name);
}

}  // namespace

int RunOnHost(PlatformOptions options, std::optional<Scenario> scenario,
              const std::string& executablePath) {
    if (!ResolveDirectories(options)) return 1;
    const bool scenarioRun = scenario.has_value();
    SharedHost shared(options, scenarioRun);
    const std::string systemIni = options.windir + "/SYSTEM.INI";
    for (const std::string& parameter : options.programArgs) {
        if (options.modemPty && NamesADevice(parameter)) {
            std::cerr << "lineglow: --modem-pty brings its own device; give a port number "
                      << "(1-4), not " << parameter << "\n";
            return 2;
        }
    }
    DevicePanels named =
        TakeDeviceArguments(options.programArgs, host::DeviceMap(shared.profile, systemIni));
    if (!named.ok) {
        std::cerr << "lineglow: " << named.error << "\n";
        return 2;
    }
    const bool severalPanels = named.panels.size() > 1;
    const std::string dataDirectory = FindDataDirectory(executablePath);
    for (const DevicePanel& panel : named.panels) {
        if (severalPanels && !PanelProfile::NameFitsASection(panel.path)) {
            std::cerr << "lineglow: " << panel.path
                      << " cannot name a section of LINEGLOW.INI; name it by another path\n";
            return 2;
        }
    }
    InstallProgramFiles(dataDirectory, options.progdir);

    std::unique_ptr<HostModem> modem;
    std::vector<std::unique_ptr<PanelProfile>> panelProfiles;  // outlive the panels
    std::vector<std::unique_ptr<HostPanel>> panels;
    const std::string settingsPath = SettingsFilePath(options.windir);
    // A panel with a section and a call-log folder of its own is one of several (from the
    // command line, or added by "Watch also"); a run of one port keeps the port's.
    auto addPanel = [&](DevicePanel wanted, bool ownSection, bool withModem) -> bool {
        host::HostPortOptions portOptions;
        portOptions.freshness = host::ProgramFreshness;
        portOptions.watch = &shared.descriptors;
        portOptions.scheduler = &shared.scheduler;
        if (wanted.device) portOptions.devices.push_back(*wanted.device);
        if (withModem) {
            modem = HostModem::Start(shared.scheduler, shared.descriptors, wanted.args);
            if (!modem) return false;
            modem->configure(portOptions);
        }
        std::string progdir = options.progdir;
        Profile* profile = &shared.profile;
        if (ownSection) {
            // Each panel keeps its call logs in a folder of its own, as a run of its own with
            // its own --progdir would.
            progdir = PanelProgramDirectory(options.progdir, wanted.path);
            if (progdir.empty()) return false;
            InstallProgramFiles(dataDirectory, progdir);
            const CommandLine numbers = ParseCommandLine(wanted.args);
            panelProfiles.push_back(std::make_unique<PanelProfile>(
                shared.profile, settingsPath, PortSectionName(numbers.CommandLinePort, 0),
                wanted.path, static_cast<int>(panels.size())));
            profile = panelProfiles.back().get();
        }
        panels.push_back(std::make_unique<HostPanel>(shared, *profile, options, systemIni, progdir,
                                                     dataDirectory, std::move(portOptions),
                                                     std::move(wanted.args), scenarioRun));
        if (ownSection) panels.back()->name = wanted.path;
        return true;
    };
    for (DevicePanel& wanted : named.panels) {
        if (!addPanel(std::move(wanted), severalPanels, options.modemPty)) return 1;
    }
    // "Watch also" in a panel's Device dialog: one more panel, once the dialog has closed.
    std::function<std::string(std::string_view)> watchAlso;
    watchAlso = [&](std::string_view device) -> std::string {
        const std::string path(device);
        if (!PanelProfile::NameFitsASection(path)) {
            return path + " cannot name a section of LINEGLOW.INI.";
        }
        const host::DeviceMap map(shared.profile, systemIni);
        host::NamedDeviceChoice choice = host::ChoosePortForDevice(path, map, std::nullopt);
        if (!choice.choice) return choice.error + ".";
        const std::string real = host::RealDevicePath(choice.choice->path);
        for (const auto& panel : panels) {
            const std::int16_t number =
                panel->window ? panel->window->shared().state.PortNumber : 0;
            const auto port = host::PortFromCommId(static_cast<std::int16_t>(number - 1));
            if (port && !panel->window->closed() &&
                host::RealDevicePath(panel->driver.ports().map().devicePath(*port)) == real) {
                return path + " is watched already.";
            }
        }
        DevicePanel wanted;
        wanted.args.push_back(std::to_string(choice.choice->port.kind == host::PortKind::Serial
                                                 ? choice.choice->port.number
                                                 : kLptNumberBase + choice.choice->port.number));
        if (!choice.choice->mapped) wanted.device = {{choice.choice->port, choice.choice->path}};
        wanted.path = choice.choice->path;
        shared.windows.postTask([&, wanted = std::move(wanted)]() mutable {
            if (!addPanel(std::move(wanted), true, false)) return;
            HostPanel& panel = *panels.back();
            shared.windows.setProgramCount(static_cast<int>(panels.size()));
            for (auto& each : panels) each->panelSound.playBesideTheLoop();
            panel.shell.setWatchAlso(watchAlso);
            panel.polling.start();
            CreatePanelWindow(shared, panel);
        });
        return {};
    };
    shared.windows.setProgramCount(static_cast<int>(panels.size()));
    for (auto& panel : panels) {
        panel->shell.setWatchAlso(watchAlso);
        if (severalPanels) panel->panelSound.playBesideTheLoop();
        panel->polling.start();
    }
    TerminationHandler termination([&shared] {
        for (HWND main : shared.windows.mainWindows()) {
            shared.windows.PostMessage(main, WM_TERMINATE, 0, 0);
        }
    });

    // The scenario reaches the first panel, as it would a run of its own.
    HostPanel& first = *panels.front();
    ScenarioProgramControl control(shared.windows, shared.scenarioAnswers, SavePng,
                                   &first.dialogDriver);
    control.setHistory(&first.history);
    std::unique_ptr<ScenarioRunner> runner;
    if (scenario) {
        runner = std::make_unique<ScenarioRunner>(*scenario, shared.scheduler, nullptr, control);
        runner->start();
    }
    for (auto& panel : panels) CreatePanelWindow(shared, *panel);
    const int exitCode = shared.windows.RunMessageLoop();
    // Windows go before the machines they stand on.
    for (auto& panel : panels) panel->window.reset();
    return exitCode;
}

}  // namespace lg
