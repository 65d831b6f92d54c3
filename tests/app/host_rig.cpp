#include "host_rig.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/core/system_code_space.h"
#include "platform/core/transcribed_sound.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "platform/host/system/dialog_help.h"
#include "platform/host/system/host_shell.h"
#include "platform/host/system/host_system.h"
#include "platform/posix/disk_files.h"
#include "platform/posix/profile_ini.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_shell.h"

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

int HostRig::run(const std::string& scenarioText, std::vector<std::string> args) {
    std::optional<Scenario> scenario = parse(scenarioText);
    if (!scenario) return -1;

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
    TranscribedSound sound(transcript);
    DiskFiles files;
    RigShell simShell(transcript, watchAlso);
    std::optional<DialogHelp> dialogHelp;
    std::optional<HostShell> hostShell;
    if (help) {
        dialogHelp.emplace(*help);
        hostShell.emplace(std::nullopt, &*dialogHelp, &transcript);
        if (watchAlso) hostShell->setWatchAlso(watchAlso);
    }
    Shell& shell = hostShell ? static_cast<Shell&>(*hostShell) : simShell;
    SystemCodeSpace code;
    CommApi comm(driver, code);

    ProgramRun run(*scenario, scheduler, transcript, nullptr,
                   [](const Image&, const std::string&) { return true; });
    driver.setNotificationPoster(run.poster());
    std::function<void()> pollDriver = [&] {
        driver.poll();
        scheduler.after(kDriverPollMs, pollDriver);
    };
    scheduler.after(kDriverPollMs, pollDriver);
    scheduler.after(kMenuLookMs, [&] {
        for (const MenuItem& item : run.windows.systemMenuItems(run.windows.mainWindow()))
            menu.push_back(item.separator ? "-" : item.text);
    });
    if (dialogHelp) run.dialogs.setHelpKeyWatcher(&*dialogHelp);
    if (configure) configure(run.windows);

    Platform platform = run.platform(
        {comm, code, hardware, clock, system, profile, sound, shell, files}, std::move(args));
    const int result = run.run(platform);
    drawnTexts = run.text.drawn;
    return result;
}

}  // namespace lg::test
