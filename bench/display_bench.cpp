// The paint of the lamp display: an ordinary paint only copies cached images, a paint after a
// rebuild request recolours each image once, and a tick that finds nothing changed leaves the
// display alone.
#include <benchmark/benchmark.h>

#include "display/display_rig.h"

namespace {

using lg::test::DisplayRig;

void ReportWork(benchmark::State& state, const DisplayRig& rig, const lg::DisplayCounters& start) {
    const lg::DisplayCounters& now = rig.display.counters();
    auto perPaint = benchmark::Counter::kAvgIterations;
    state.counters["loads"] =
        benchmark::Counter(static_cast<double>(now.bitmapLoads - start.bitmapLoads), perPaint);
    state.counters["recolours"] = benchmark::Counter(
        static_cast<double>(now.imagesRecoloured - start.imagesRecoloured), perPaint);
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(now.paints - start.paints), perPaint);
}

void PrepareLayout(DisplayRig& rig, int layout) {
    rig.settings().NewOrientation = static_cast<std::int16_t>(layout);
    if (layout == 6) rig.state().PortNumber = 129;
    rig.settings().StatusInDisplay = 1;
    rig.shared.lamps.serial[lg::kDCD] = true;
    rig.shared.lamps.parallel[3] = true;
    rig.Paint();
}

void BM_PaintWithoutRebuild(benchmark::State& state) {
    DisplayRig rig;
    PrepareLayout(rig, static_cast<int>(state.range(0)));
    lg::DisplayCounters start = rig.display.counters();
    for (auto _ : state) {
        rig.Paint();
        benchmark::DoNotOptimize(rig.Painted().pixels.data());
    }
    ReportWork(state, rig, start);
}
BENCHMARK(BM_PaintWithoutRebuild)->Arg(1)->Arg(5)->Arg(6)->Arg(-1);

void BM_PaintWithRebuild(benchmark::State& state) {
    DisplayRig rig;
    PrepareLayout(rig, static_cast<int>(state.range(0)));
    lg::DisplayCounters start = rig.display.counters();
    for (auto _ : state) {
        rig.Rebuild();
        benchmark::DoNotOptimize(rig.Painted().pixels.data());
    }
    ReportWork(state, rig, start);
}
BENCHMARK(BM_PaintWithRebuild)->Arg(1)->Arg(5)->Arg(6);

// What a smart-update tick asks of the display when no lamp changed: the caption refresh finds
// the caption unchanged, and no paint follows once the change has been painted twice.
void BM_TickNothingChanged(benchmark::State& state) {
    DisplayRig rig;
    PrepareLayout(rig, 5);
    rig.Paint();
    rig.display.RefreshTitleText(rig.window);
    lg::DisplayCounters start = rig.display.counters();
    for (auto _ : state) {
        rig.display.RefreshTitleText(rig.window);
        if (rig.state().repaintCount <= 1) rig.Paint();
    }
    ReportWork(state, rig, start);
    state.counters["captionWrites"] = rig.windowing.captionWrites;
}
BENCHMARK(BM_TickNothingChanged);

}  // namespace
