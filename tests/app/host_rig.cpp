#include "host_rig.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/lineglow_main.h"
#include "platform/core/dialog_system.h"
#include "platform/core/event_pump.h"
#include "platform/core/profile_ini.h"
#include "platform/core/window_system.h"
#include "platform/host/dialog_help.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "platform/host/host_shell.h"
#include "platform/host/host_system.h"
#include "platform/sim/scenario_control.h"
#include "platform/sim/scenario_parser.h"
#include "platform/sim/scenario_runner.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_sound.h"
#include "support/fake_platform.h"

namespace lg::test {

namespace {
constexpr std::uint64_t kDriverPollMs = 20;
constexpr std::uint64_t kMenuLookMs = 400;

// The emulated PC's shell, with the host's "Watch also" where the rig has one.
class RigShell final : public SimShell {
  public:
    RigShell(Transcript& transcript, std::function<std::string(std::string_view)> watchAlso)
        : SimShell(transcript), watchAlso_(std::move(watchAlso)) {}
    std::string WatchAlso(std::string_view device) override {
        return watchAlso_ ? watchAlso_(device) : Shell::WatchAlso(device);
    }
    bool CanWatchAlso() const override { return static_cast<bool>(watchAlso_); }

  private:
    std::function<std::string(std::string_view)> watchAlso_;
};
}  // namespace

std::vector<std::string> HostRig::linesStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : transcript.lines()) {
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

int HostRig::run(const std::string& scenarioText, std::vector<std::string> args) {
    ScenarioParseResult parsed = ParseScenario(scenarioText, windir.file("test.scn"));
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    if (!parsed.ok()) return -1;
    transcript.setEnabled(true);
    transcript.setPrinting(false);

    IniProfile profile(windir.path());
    host::HostPortOptions options;
    options.lockDirectory = locks.path();
    options.notes = [this](const std::string& text) { notes.push_back(text); };
    options.roots = sysfs.roots;
    HostCommDriver driver(profile, windir.file("SYSTEM.INI"), std::move(options));
    HostHardware hardware(driver);
    HostSystem system(profile, windir.path(), progdir.path(), &driver.ports());
    VirtualScheduler scheduler;
    SimClock clock(scheduler);
    SimSound sound(transcript);
    RigShell simShell(transcript, watchAlso);
    std::optional<DialogHelp> dialogHelp;
    std::optional<HostShell> hostShell;
    if (help) {
        dialogHelp.emplace(*help);
        hostShell.emplace(std::nullopt, &*dialogHelp, &transcript);
        if (watchAlso) hostShell->setWatchAlso(watchAlso);
    }
    Shell& shell = hostShell ? static_cast<Shell&>(*hostShell) : simShell;
    CodeSpace code;
    CommApi comm(driver, code);

    WindowSystem windows(scheduler, transcript);
    HeadlessPump pump(scheduler);
    windows.setEventPump(&pump);
    ScenarioResponder responder;
    windows.setMessageBoxResponder(&responder);
    driver.setNotificationPoster([&windows](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        return windows.PostMessage(w, m, wp, lp);
    });
    std::function<void()> pollDriver = [&] {
        driver.poll();
        scheduler.after(kDriverPollMs, pollDriver);
    };
    scheduler.after(kDriverPollMs, pollDriver);
    scheduler.after(kMenuLookMs, [&] {
        for (const MenuItem& item : windows.systemMenuItems(windows.mainWindow()))
            menu.push_back(item.separator ? "-" : item.text);
    });
    FakeTextRenderer text;
    DialogSystem dialogs(windows, transcript);
    if (dialogHelp) dialogs.setHelpKeyWatcher(&*dialogHelp);
    ScenarioColourChooser colours;
    dialogs.setColourChooser(&colours);
    ScenarioDialogDriver dialogDriver(dialogs, colours);

    Platform platform{comm,    code, hardware, clock, system,  profile,
                      windows, text, sound,    shell, dialogs, std::move(args)};
    ScenarioProgramControl control(
        windows, responder, [](const Image&, const std::string&) { return true; }, &dialogDriver);
    ScenarioRunner runner(*parsed.scenario, scheduler, nullptr, control);
    runner.start();
    int result = LineglowMain(platform);
    runner.stop();
    drawnTexts = text.drawn;
    return result;
}

}  // namespace lg::test
