// How long a line change takes to reach the screen: from the change to the paint of the main
// window that shows it, over 100 changes at moments that fall anywhere between two samples.
// - the emulated PC, the whole program under a scenario, in simulated ms;
// - the host machine with the emulated modem on a pty (as lineglow --modem-pty runs it), the
//   whole program in real time, in real ms: the modem's carrier going on and off, and the first
//   byte that a terminal on the pty sends.
// Lineglow samples twice a second (its default); a change that waited for the next sample would
// show up to 500 ms late.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "main_window/lineglow_main.h"
#include "platform/comm_api.h"
#include "platform/core/dialog_system.h"
#include "platform/core/event_pump.h"
#include "platform/core/system_code_space.h"
#include "platform/core/transcribed_sound.h"
#include "platform/core/window_presenter.h"
#include "platform/core/window_system.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "platform/host/system/host_clock.h"
#include "platform/host/system/host_shell.h"
#include "platform/host/system/host_system.h"
#include "platform/modem_pty/modem_line_io.h"
#include "platform/modem_pty/modem_pty.h"
#include "platform/posix/disk_files.h"
#include "platform/posix/profile_ini.h"
#include "sim_rig.h"
#include "support/fake_platform.h"
#include "support/ini_text.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

constexpr int kChanges = 100;
constexpr COLORREF kLitColour = 0x0000FF;
// Layout 4: round lamps from (3, 2), 13 pixels apart; CD in column 2, SD (TD) in 4.
constexpr int kCarrierColumn = 2;
constexpr int kTransmitColumn = 4;
const std::string kIni =
    test::MainSection(1) + test::PortSection("COM1", "NewOrientation=4\nLampLook=1\n");

bool Lit(const Image* panel, int column) {
    return panel && !panel->empty() && panel->get(3 + column * 13 + 6, 2 + 7) == kLitColour;
}

// Tells of every paint of the main window whose lamp differs from the last paint.
class PaintWatch final : public WindowPresenter {
  public:
    PaintWatch(WindowSystem& windows, int column, std::function<void(bool lit)> changed)
        : windows_(windows), column_(column), changed_(std::move(changed)) {}
    Size screenSize() const override { return {1024, 768}; }
    void windowCreated(HWND) override {}
    void windowDestroyed(HWND) override {}
    void windowChanged(HWND window, std::uint32_t changes) override {
        if (!(changes & kChangeImage) || window != windows_.mainWindow()) return;
        const bool lit = Lit(windows_.lastPainted(window), column_);
        if (lit != lit_) changed_(lit);
        lit_ = lit;
    }
    void openSystemMenu(HWND, Point) override {}
    void beginDrag(HWND, Point) override {}
    void beginKeyboardMove(HWND) override {}

  private:
    WindowSystem& windows_;
    int column_;
    std::function<void(bool)> changed_;
    bool lit_ = false;
};

void Report(const char* what, const char* unit, std::vector<double> latencies) {
    if (latencies.empty()) {
        std::printf("%-52s nothing was painted\n", what);
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("%-52s median %7.3f %s, worst %7.3f %s (%zu changes)\n", what,
                latencies[latencies.size() / 2], unit, latencies.back(), unit, latencies.size());
}

// The moments of the changes: anywhere in the 500 ms between samples.
std::vector<std::uint64_t> Moments(std::uint64_t first, std::uint64_t spacing, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::uint64_t> within(0, spacing - 1);
    std::vector<std::uint64_t> moments;
    for (int i = 0; i < kChanges; ++i) moments.push_back(first + i * 2 * spacing + within(random));
    return moments;
}

void EmulatedPc() {
    const std::vector<std::uint64_t> moments = Moments(1000, 500, 1);
    std::string scenario = "start 2024-05-01 10:00:00\n";
    for (int i = 0; i < kChanges; ++i) {
        scenario += "at " + std::to_string(moments[i]) + " line COM1 dcd " +
                    (i % 2 == 0 ? "on" : "off") + "\n";
    }
    scenario += "at " + std::to_string(moments.back() + 1000) + " end\n";
    test::SimRig rig;
    rig.writeIni(kIni);
    std::vector<double> latencies;
    std::unique_ptr<PaintWatch> watch;
    rig.configure = [&](WindowSystem& windows) {
        watch = std::make_unique<PaintWatch>(windows, kCarrierColumn, [&](bool) {
            const std::size_t i = latencies.size();
            if (i < moments.size()) {
                latencies.push_back(static_cast<double>(windows.scheduler().now() - moments[i]));
            }
        });
        windows.setPresenter(watch.get());
    };
    rig.run(scenario);
    Report("emulated PC, DCD change to paint", "simulated ms", latencies);
}

// Real time: the loop sleeps until its next timer.
class SleepingPump final : public EventPump {
  public:
    explicit SleepingPump(Scheduler& scheduler) : scheduler_(scheduler) {}
    void poll() override {}
    bool waitUntil(std::optional<std::uint64_t> deadline) override {
        if (!deadline) return false;
        const std::uint64_t now = scheduler_.now();
        if (*deadline > now)
            std::this_thread::sleep_for(std::chrono::milliseconds(*deadline - now));
        return true;
    }

  private:
    Scheduler& scheduler_;
};

double MsSince(std::chrono::steady_clock::time_point then) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - then)
        .count();
}

// change(i) makes the i-th change; the lamp of `column` shows it.
void HostWithModem(const char* what, int column,
                   const std::function<void(ModemPty&, int terminal, int i)>& change) {
    constexpr std::uint64_t kModemPollMs = 5;
    test::TempDir windir;
    windir.write("LINEGLOW.INI", kIni);
    test::TempDir progdir;
    test::TempDir locks;
    IniProfile profile(windir.path());
    RealScheduler scheduler;
    std::string error;
    std::unique_ptr<ModemPty> pty = ModemPty::Open(scheduler, error);
    if (!pty) {
        std::printf("%-52s no pty: %s\n", what, error.c_str());
        return;
    }
    ModemLineIo io(host::RealTtyIo::instance(), *pty);
    host::HostPortOptions options;
    options.io = &io;
    options.lockDirectory = locks.path();
    options.freshness = host::ProgramFreshness;
    options.notes = [](const std::string&) {};
    options.devices.emplace_back(host::PortId{host::PortKind::Serial, 1}, pty->portPath());
    options.scheduler = &scheduler;
    HostCommDriver driver(profile, windir.path() + "/SYSTEM.INI", std::move(options));
    HostHardware hardware(driver);
    HostSystem system(profile, windir.path(), progdir.path(), &driver.ports());
    HostClock clock;
    Transcript transcript;
    TranscribedSound sound(transcript);
    HostShell shell;
    SystemCodeSpace code;
    CommApi comm(driver, code);
    WindowSystem windows(scheduler, transcript);
    SleepingPump pump(scheduler);
    windows.setEventPump(&pump);
    driver.setNotificationPoster([&windows](HWND window, UINT message, WPARAM w, LPARAM l) {
        return windows.PostMessage(window, message, w, l);
    });
    DialogSystem dialogs(windows, transcript);
    test::FakeTextRenderer text;

    const int terminal = ::open(pty->portPath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    const std::vector<std::uint64_t> moments = Moments(1500, 500, 2);
    std::vector<std::chrono::steady_clock::time_point> made(kChanges);
    std::vector<double> latencies;
    PaintWatch watch(windows, column, [&](bool) {
        const std::size_t i = latencies.size();
        if (i < made.size() && made[i].time_since_epoch().count() != 0) {
            latencies.push_back(MsSince(made[i]));
        }
    });
    windows.setPresenter(&watch);
    const std::uint64_t start = scheduler.now();
    for (int i = 0; i < kChanges; ++i) {
        scheduler.at(start + moments[i], [&, i] {
            made[i] = std::chrono::steady_clock::now();
            change(*pty, terminal, i);
        });
    }
    scheduler.at(start + moments.back() + 1000, [&] {
        if (HWND main = windows.mainWindow()) windows.PostMessage(main, WM_CLOSE, 0, 0);
    });
    std::function<void()> pollModem = [&] {
        pty->poll();
        char drained[256];
        while (::read(terminal, drained, sizeof drained) > 0) {
        }
        scheduler.after(kModemPollMs, pollModem);
    };
    scheduler.after(kModemPollMs, pollModem);
    DiskFiles files;
    Platform platform{comm, code,  hardware, clock,   system, profile, windows,
                      text, sound, shell,    dialogs, files,  {}};
    LineglowMain(platform);
    ::close(terminal);
    Report(what, "real ms", latencies);
}

}  // namespace
}  // namespace lg

int main() {
    lg::EmulatedPc();
    lg::HostWithModem("host, modem on a pty, DCD change to paint", lg::kCarrierColumn,
                      [](lg::ModemPty& pty, int, int i) {
                          lg::StatusLines lines;
                          lines.cts = lines.dsr = true;
                          lines.dcd = i % 2 == 0;
                          pty.setDeviceLines(lines);
                      });
    // The TD lamp goes out at the next sample after a byte: each byte is the first of a burst.
    lg::HostWithModem("host, modem on a pty, first byte sent to paint", lg::kTransmitColumn,
                      [](lg::ModemPty&, int terminal, int) { (void)!::write(terminal, "x", 1); });
    return 0;
}
