#include "sim_rig.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/emulated_desktop.h"
#include "platform/core/system_code_space.h"
#include "platform/posix/profile_ini.h"
#include "platform/sim/sim_machine.h"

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

const Image* SimRig::snapshot(const std::string& name) const {
    auto found = snapshots.find(windir.file(name));
    return found == snapshots.end() ? nullptr : &found->second;
}

int SimRig::run(const std::string& scenarioText, std::vector<std::string> args) {
    std::optional<Scenario> scenario = parse(scenarioText);
    if (!scenario) return -1;

    IniProfile profile(windir.path());
    VirtualScheduler scheduler;
    SimMachine machine(scenario->machine, scheduler, profile, transcript, windir.path(),
                       progdir.path());
    SystemCodeSpace code;
    CommApi comm(machine.comm(), code);
    machine.attachCommApi(comm);
    ProgramRun run(*scenario, scheduler, transcript, &machine,
                   [&](const Image& image, const std::string& path) {
                       snapshots[path] = image;
                       snapshotWindowRects[path] =
                           run.windows.GetWindowRect(run.windows.mainWindow());
                       return true;
                   });
    machine.setMessagePoster(run.poster());
    if (configure) configure(run.windows);

    readEntryBefore = entryBytes(code, comm.readCommEntry());
    writeEntryBefore = entryBytes(code, comm.writeCommEntry());
    Platform platform =
        run.platform({comm, code, machine.hardware(), machine.clock(), machine.system(), profile,
                      machine.sound(), machine.shell(), machine.files()},
                     std::move(args));
    platform.history = &history;
    run.control.setHistory(&history);
    EmulatedDesktop desktop(run.windows);
    DesktopActions desktopActions(desktop, [this](const Image& image, const std::string& file) {
        windowSnapshots[std::filesystem::path(file).filename().string()] = image;
        return true;
    });
    run.runner.setDesktop(&desktopActions);
    const int result = run.run(platform);
    for (const char* name : {"term", "editor", "dialog"}) {
        if (HWND window = desktop.byName(name)) windowsAtEnd[name] = desktop.render(window);
    }
    readEntryAfter = entryBytes(code, comm.readCommEntry());
    writeEntryAfter = entryBytes(code, comm.writeCommEntry());
    mainWindowLeft =
        run.windows.mainWindow() != 0 && run.windows.IsWindow(run.windows.mainWindow());
    return result;
}

}  // namespace lg::test
