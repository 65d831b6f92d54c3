// The sampling tick on the emulated PC, on a COM1 whose lines do not change: the machine's
// UART, modem and comm driver, the window system and a real profile. Arg 0: no program has
// COM1 open; 1: the terminal program of the machine has.
#include <benchmark/benchmark.h>

#include "bench_iterations.h"
#include "monitor/sampling_tick.h"
#include "painted_window.h"
#include "platform/core/system_code_space.h"
#include "platform/core/window_system.h"
#include "platform/posix/profile_ini.h"
#include "platform/sim/sim_machine.h"
#include "quiet_tick_host.h"
#include "spy/comm_spy.h"
#include "support/fake_platform.h"
#include "support/no_dialogs.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using Host = bench::QuietTickHost;

void BM_EmulatedTickNothingChanged(benchmark::State& run) {
    test::TempDir windir;
    test::TempDir progdir;
    IniProfile profile(windir.path());
    VirtualScheduler scheduler;
    Transcript transcript;
    SimMachine machine(MachineConfig{}, scheduler, profile, transcript, windir.path(),
                       progdir.path());
    SystemCodeSpace code;
    CommApi comm(machine.comm(), code);
    machine.attachCommApi(comm);
    WindowSystem windows(scheduler, transcript);
    test::FakeTextRenderer text;
    test::NoDialogs dialogs;
    Platform platform{
        comm,    code, machine.hardware(), machine.clock(), machine.system(), profile,
        windows, text, machine.sound(),    machine.shell(), dialogs,          machine.files(),
        {}};

    SharedRecord shared;
    PortSettings& s = shared.settings;
    s.TimerInterval = 18;
    s.SmartUpdate = 1;
    s.NewOrientation = 5;
    s.RDTDSpeedUpdate = 5;
    s.LogRI = 1;
    s.LogDCD = 1;
    shared.state.PortNumber = 1;
    if (run.range(0) == 1) machine.programOpen(1);
    CommSpy spy(code, shared);
    CallLog log(machine.system(), machine.clock(), machine.files());
    bench::PaintedWindow painted(windows, shared.state);
    CreateWindowSpec spec;
    spec.style = WS_VISIBLE;
    Host host;
    host.window = windows.CreateWindow(spec, &painted);
    MonitorTick tick(platform, shared, spy, log, host);
    scheduler.advanceTo(scheduler.now() + 1000);
    scheduler.runDue();
    for (int i = 0; i < 3; ++i) tick.OnTimer(kSampleTimer);

    for (auto _ : run) {
        scheduler.advanceTo(scheduler.now() + 56);
        scheduler.runDue();
        tick.OnTimer(kSampleTimer);
    }
    run.counters["paints"] =
        benchmark::Counter(static_cast<double>(painted.paints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EmulatedTickNothingChanged)->Arg(0)->Arg(1)->Apply(bench::FixedIterations);

}  // namespace
}  // namespace lg
