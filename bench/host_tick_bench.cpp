// The sampling tick on the Linux host machine, watching a pty as COM1 whose lines do not change:
// the real comm driver, register view, window system and profile. Arg 0: nobody else holds
// the pty; 1: a terminal program holds it (a live UUCP lock).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench_iterations.h"
#include "monitor/sampling_tick.h"
#include "painted_window.h"
#include "platform/core/system_code_space.h"
#include "platform/core/window_system.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "platform/host/system/host_system.h"
#include "platform/posix/disk_files.h"
#include "platform/posix/profile_ini.h"
#include "quiet_tick_host.h"
#include "spy/comm_spy.h"
#include "support/fake_platform.h"
#include "support/ini_text.h"
#include "support/no_dialogs.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using Host = bench::QuietTickHost;

void BM_HostTickNothingChanged(benchmark::State& run) {
    test::PtyPair pty;
    if (!pty.ok()) {
        run.SkipWithError("no pty");
        return;
    }
    test::TempDir windir;
    test::TempDir progdir;
    test::TempDir locks;
    windir.write(
        "SYSTEM.INI",
        test::DevicesSection(windir.file("no-such-device")).map("COM1", pty.slaveName()).text());
    if (run.range(0) == 1) {
        char pid[16];
        std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(::getppid()));
        locks.write(host::UucpLock::FileName(pty.slaveName()), pid);
    }

    IniProfile profile(windir.path());
    host::HostPortOptions options;
    options.lockDirectory = locks.path();
    options.notes = [](const std::string&) {};
    options.freshness = host::ProgramFreshness;  // as the program runs it
    // The driver's clock moves with the ticks: 56 ms each, as timer 1 runs 18 times a second.
    test::FakeClock clock;
    clock.tick = 100000;
    options.nowMs = [&clock] { return std::uint64_t{clock.tick}; };
    HostCommDriver driver(profile, windir.file("SYSTEM.INI"), std::move(options));
    HostHardware hardware(driver);
    HostSystem system(profile, windir.path(), progdir.path());
    SystemCodeSpace code;
    CommApi comm(driver, code);
    VirtualScheduler scheduler;
    Transcript transcript;
    WindowSystem windows(scheduler, transcript);
    test::FakeTextRenderer text;
    test::FakeSound sound;
    test::FakeShell shell;
    test::NoDialogs dialogs;
    DiskFiles files;
    Platform platform{comm, code,  hardware, clock,   system, profile, windows,
                      text, sound, shell,    dialogs, files,  {}};

    SharedRecord shared;
    PortSettings& s = shared.settings;
    s.TimerInterval = 18;
    s.SmartUpdate = 1;
    s.NewOrientation = 5;
    s.RDTDSpeedUpdate = 5;
    s.LogRI = 1;
    s.LogDCD = 1;
    shared.state.PortNumber = 1;
    CommSpy spy(code, shared);
    CallLog log(system, clock, files);
    bench::PaintedWindow painted(windows, shared.state);
    CreateWindowSpec spec;
    spec.style = WS_VISIBLE;
    Host host;
    host.window = windows.CreateWindow(spec, &painted);
    MonitorTick tick(platform, shared, spy, log, host);
    for (int i = 0; i < 3; ++i) tick.OnTimer(kSampleTimer);  // the watch is open, the lamps set

    for (auto _ : run) {
        clock.tick += 56;
        tick.OnTimer(kSampleTimer);
    }
    run.counters["paints"] =
        benchmark::Counter(static_cast<double>(painted.paints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HostTickNothingChanged)->Arg(0)->Arg(1)->Apply(bench::FixedIterations);

}  // namespace
}  // namespace lg
