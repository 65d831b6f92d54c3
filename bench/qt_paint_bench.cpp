// The paint of one changed lamp on the real path, without a rebuild: the lamp display, the
// window system, the Qt presenter and Qt's own paint event, on the offscreen platform. Layout
// 5; Arg: how many text lines are shown under the lamps (their texts do not change).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "bench_iterations.h"
#include "display/display_rig.h"
#include "display/lamp_display.h"
#include "platform/core/system_code_space.h"
#include "platform/core/window_system.h"
#include "platform/posix/disk_files.h"
#include "platform/qt/qt_presenter.h"
#include "platform/qt/qt_text_renderer.h"
#include "support/no_dialogs.h"

namespace lg {
namespace {

class PaintCounter final : public QObject {
  public:
    long paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class DisplayWindow final : public WindowProc {
  public:
    DisplayWindow(Windowing& windowing, LampDisplay& display)
        : windowing_(windowing), display_(display) {}
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_PAINT) return windowing_.DefWindowProc(window, message, wParam, lParam);
        display_.Paint(window);
        return 0;
    }

  private:
    Windowing& windowing_;
    LampDisplay& display_;
};

struct QtPaintRig {
    test::MemoryProfile profile;
    test::FakeCommDriver driver;
    SystemCodeSpace code;
    CommApi comm{driver, code};
    test::FakeHardware hardware;
    test::FakeClock clock;
    test::FakeSystem system;
    VirtualScheduler scheduler;
    Transcript transcript;
    WindowSystem windows{scheduler, transcript};
    QtPresenter presenter{windows};
    QtTextRenderer text;
    test::FakeSound sound;
    test::FakeShell shell;
    test::NoDialogs dialogs;
    DiskFiles files;
    Platform platform{comm, code,  hardware, clock,   system, profile, windows,
                      text, sound, shell,    dialogs, files,  {}};
    SharedRecord shared;
    LampDisplay display{platform, shared};
    DisplayWindow procedure{windows, display};
    PaintCounter counter;
    HWND window = 0;

    explicit QtPaintRig(int textLines) {
        shared.settings = test::FreshSerialSettings();
        PortSettings& s = shared.settings;
        s.NewOrientation = 5;
        s.StatusInDisplay = textLines >= 1;
        s.SpyConnectInDisplay = textLines >= 2;
        s.SpySpeedInDisplay = textLines >= 3;
        MonitorState& st = shared.state;
        st.PortNumber = 1;
        st.windowLeft = 200;
        st.windowTop = 200;
        st.panelRebuild = true;
        st.titleRebuild = true;
        shared.lamps.serial[kDCD] = true;
        shared.spy.connectText = "14400/ARQ";
        shared.spy.sentSnapshot = 600;
        shared.spy.receivedSnapshot = 4500;
        driver.port(0).heldByOther = true;
        driver.port(0).dcb.BaudRate = 19200;
        display.LoadResources();
        display.CreateSpyFont();
        CreateWindowSpec spec;
        spec.title = "COM 1 ";
        spec.style = test::kMainWindowStyle;
        spec.x = 200;
        spec.y = 200;
        spec.width = 10;
        spec.height = 10;
        window = windows.CreateWindow(spec, &procedure);
        presenter.widgetOf(window)->installEventFilter(&counter);
        windows.runUntilIdle();
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }

    // One lamp changes; the tick asks for the paint and Qt shows it.
    void PaintChangedLamp() {
        shared.lamps.serial[kCTS] = !shared.lamps.serial[kCTS];
        shared.state.repaintCount = 0;
        windows.InvalidateRect(window, false);
        windows.UpdateWindow(window);
        const long before = counter.paints;
        for (int i = 0; i < 10 && counter.paints == before; ++i) QApplication::processEvents();
    }
};

void BM_QtPaintChangedLamp(benchmark::State& run) {
    QtPaintRig rig(static_cast<int>(run.range(0)));
    const long before = rig.counter.paints;
    for (auto _ : run) rig.PaintChangedLamp();
    run.counters["qtPaints"] = benchmark::Counter(static_cast<double>(rig.counter.paints - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QtPaintChangedLamp)->Arg(0)->Arg(3)->Apply(bench::FixedIterations);

}  // namespace
}  // namespace lg

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
