// The sampling tick on fakes and the platform's window system, headless, on a port whose lines
// do not change: it reads the lines, compares the lamps and asks for no paint, except for the
// two paints after each rate measurement.
#include <benchmark/benchmark.h>

#include "bench_iterations.h"
#include "monitor/sampling_tick.h"
#include "painted_window.h"
#include "quiet_tick_host.h"
#include "spy/comm_spy.h"
#include "support/fake_platform.h"
#include "support/memory_profile.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using Host = bench::QuietTickHost;

void BM_SampleTickNothingChanged(benchmark::State& run) {
    test::MemoryProfile profile;
    test::FakePlatform fp(profile);
    test::TempDir dir;
    fp.system.programDirectory = dir.path();
    SharedRecord shared;
    PortSettings& s = shared.settings;
    s.TimerInterval = 18;
    s.SmartUpdate = 1;
    s.NewOrientation = static_cast<std::int16_t>(run.range(0));
    s.RDTDSpeedUpdate = 5;
    s.LogRI = 1;
    s.LogDCD = 1;
    shared.state.PortNumber = 1;
    shared.state.repaintCount = 5;  // the last change has been painted
    fp.driver.port(0).heldByOther = true;
    fp.driver.setMsr(0, 0x30);
    fp.hardware.registers[0x3FE] = 0x30;
    CommSpy spy(fp.code, shared);
    CallLog log(fp.system, fp.clock, fp.files);
    Host host;
    bench::PaintedWindow painted(fp.windows.system, shared.state);
    CreateWindowSpec spec;
    spec.style = WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE;
    host.window = fp.windows.system.CreateWindow(spec, &painted);
    MonitorTick tick(fp.platform, shared, spy, log, host);
    for (auto _ : run) {
        fp.clock.tick += 56;
        tick.OnTimer(kSampleTimer);
        fp.hardware.reads.clear();
    }
    run.counters["paints"] =
        benchmark::Counter(static_cast<double>(painted.paints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SampleTickNothingChanged)->Arg(3)->Arg(5)->Apply(bench::FixedIterations);

}  // namespace
}  // namespace lg
