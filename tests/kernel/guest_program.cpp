#include "guest_program.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "display/lamp_hit_test.h"
#include "main_window/lineglow_main.h"
#include "platform/comm_api.h"
#include "platform/core/dialog_system.h"
#include "platform/core/system_code_space.h"
#include "platform/core/transcribed_sound.h"
#include "platform/core/window_presenter.h"
#include "platform/core/window_system.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "platform/host/host_polling.h"
#include "platform/host/spy_replay/spy_replay.h"
#include "platform/host/system/host_clock.h"
#include "platform/host/system/host_system.h"
#include "platform/posix/disk_files.h"
#include "platform/posix/profile_ini.h"
#include "platform/qt/qt_descriptor_watch.h"
#include "platform/qt/qt_event_pumps.h"
#include "platform/qt/qt_image.h"
#include "platform/qt/qt_text_renderer.h"
#include "platform/scenario/scenario_control.h"
#include "platform/sim/sim_shell.h"

namespace lg::test {

namespace {
// Layout 4: round lamps from (3, 2), 13 pixels apart, 13 pixels wide; LampLook 1 lights them in
// LightColorOn, red.
constexpr int kLayout = 4;
constexpr COLORREF kLit = 0x0000FF;

Point LampCentre(int column) {
    return {3 + column * 13 + 6, 2 + 7};
}

PaintedLamps ReadLamps(const Image& panel) {
    PaintedLamps lamps;
    lamps.when = std::chrono::steady_clock::now();
    for (int column = 0; column < 10; ++column) {
        const Point centre = LampCentre(column);
        if (centre.x >= panel.width) break;
        const std::optional<SerialLamp> lamp = SerialLampAt(kLayout, centre, panel.width);
        if (!lamp) continue;
        const bool lit = panel.get(centre.x, centre.y) == kLit;
        switch (*lamp) {
            case kCTS:
                lamps.cts = lit;
                break;
            case kDSR:
                lamps.dsr = lit;
                break;
            case kDCD:
                lamps.dcd = lit;
                break;
            case kRI:
                lamps.ri = lit;
                break;
            case kRD:
                lamps.rd = lit;
                break;
            case kTD:
                lamps.td = lit;
                break;
            case kDTR:
                lamps.dtr = lit;
                break;
            case kRTS:
                lamps.rts = lit;
                break;
            default:
                break;
        }
    }
    return lamps;
}

std::string GuestOut(const std::string& name) {
    const char* out = std::getenv("LINEGLOW_GUEST_OUT");
    return std::string(out ? out : "/nonexistent") + "/" + name;
}
}  // namespace

class PaintRecorder final : public WindowPresenter {
  public:
    PaintRecorder(WindowSystem& windows, GuestProgram& program)
        : windows_(windows), program_(program) {}
    Size screenSize() const override { return {1024, 768}; }
    void windowCreated(HWND) override {}
    void windowDestroyed(HWND) override {}
    void windowChanged(HWND window, std::uint32_t changes) override {
        if (!(changes & kChangeImage) || window != windows_.mainWindow()) return;
        const Image* panel = windows_.lastPainted(window);
        if (panel && !panel->empty()) program_.painted(ReadLamps(*panel));
    }
    void openSystemMenu(HWND, Point) override {}
    void beginDrag(HWND, Point) override {}
    void beginKeyboardMove(HWND) override {}

  private:
    WindowSystem& windows_;
    GuestProgram& program_;
};

GuestProgram::GuestProgram() {
    transcript_.setEnabled(true);
    transcript_.setPrinting(false);
}

GuestProgram::~GuestProgram() = default;

void GuestProgram::painted(const PaintedLamps& lamps) {
    std::lock_guard lock(mutex_);
    paints_.push_back(lamps);
    changed_.notify_all();
}

void GuestProgram::noted(const std::string& text) {
    std::lock_guard lock(mutex_);
    notes_.push_back(text);
}

std::vector<PaintedLamps> GuestProgram::paints() const {
    std::lock_guard lock(mutex_);
    return paints_;
}

std::vector<std::string> GuestProgram::notes() const {
    std::lock_guard lock(mutex_);
    return notes_;
}

std::vector<std::string> GuestProgram::transcriptLines() {
    if (!loopContext_) return transcript_.lines();  // the run has ended
    std::vector<std::string> lines;
    onLoop([&](ProgramControl&) { lines = transcript_.lines(); });
    return lines;
}

std::optional<PaintedLamps> GuestProgram::waitForPaint(
    std::chrono::steady_clock::time_point since,
    const std::function<bool(const PaintedLamps&)>& wanted, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    std::optional<PaintedLamps> found;
    changed_.wait_for(lock, limit, [&] {
        for (const PaintedLamps& paint : paints_) {
            if (paint.when >= since && wanted(paint)) {
                found = paint;
                return true;
            }
        }
        return false;
    });
    return found;
}

void GuestProgram::waitForFirstSample() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
}

void GuestProgram::onLoop(const std::function<void(ProgramControl&)>& action) {
    std::promise<void> done;
    QMetaObject::invokeMethod(
        static_cast<QObject*>(loopContext_),
        [&] {
            action(*control_);
            done.set_value();
        },
        Qt::QueuedConnection);
    done.get_future().wait();
}

int GuestProgram::run(const std::function<void(GuestProgram&)>& test,
                      std::vector<std::string> args) {
    IniProfile profile(windir.path());
    RealScheduler scheduler;
    QtDescriptorWatch descriptors;
    host::HostPortOptions options;
    options.freshness = host::ProgramFreshness;
    options.watch = &descriptors;
    options.scheduler = &scheduler;
    options.notes = [this](const std::string& text) { noted(text); };
    HostCommDriver driver(profile, windir.file("SYSTEM.INI"), std::move(options));
    HostHardware hardware(driver);
    HostSystem system(profile, windir.path(), progdir.path(), &driver.ports());
    HostClock clock;
    TranscribedSound sound(transcript_);
    SimShell shell(transcript_);
    SystemCodeSpace code;
    CommApi comm(driver, code);
    host::SpyReplay spy(driver, comm, host::SpyReplay::Options{});
    WindowSystem windows(scheduler, transcript_);
    PaintRecorder recorder(windows, *this);
    windows.setPresenter(&recorder);
    ScenarioResponder answers;
    windows.setMessageBoxResponder(&answers);
    DialogSystem dialogs(windows, transcript_);
    QtRealTimePump pump(scheduler);
    windows.setEventPump(&pump);
    driver.setNotificationPoster([&windows](HWND window, UINT message, WPARAM w, LPARAM l) {
        return windows.PostMessage(window, message, w, l);
    });
    HostPolling polling(scheduler, driver, spy, comm, code);
    polling.start();
    QtTextRenderer text;
    ScenarioProgramControl control(windows, answers, SavePng);
    control_ = &control;
    QObject context;
    loopContext_ = &context;

    std::thread tester;
    std::function<void()> startTester = [&] {
        if (!windows.mainWindow() || paints().empty()) {
            scheduler.after(20, startTester);
            return;
        }
        tester = std::thread([&] {
            test(*this);
            onLoop([](ProgramControl& program) { program.close(); });
        });
    };
    scheduler.after(20, startTester);
    DiskFiles files;
    Platform platform{comm, code,  hardware, clock,   system, profile,        windows,
                      text, sound, shell,    dialogs, files,  std::move(args)};
    const int status = LineglowMain(platform);
    if (tester.joinable()) tester.join();
    loopContext_ = nullptr;
    control_ = nullptr;
    return status;
}

bool Cable::Present() {
    return ::access(GuestOut("cable-ttyS1").c_str(), W_OK) == 0;
}

bool Cable::Set(Levels levels) {
    const char text[4] = {levels.cts ? '1' : '0', levels.dsr ? '1' : '0', levels.dcd ? '1' : '0',
                          levels.ri ? '1' : '0'};
    const int fd = ::open(GuestOut("cable-ttyS1").c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::pwrite(fd, text, sizeof text, 0) == static_cast<ssize_t>(sizeof text);
    ::close(fd);
    return written;
}

std::vector<Cable::Drive> Cable::Driven() {
    std::vector<Drive> drives;
    std::ifstream file(GuestOut("cable-ttyS1.out"));
    std::string line;
    while (std::getline(file, line)) {
        Drive drive;
        int dtr = 0, rts = 0;
        if (std::sscanf(line.c_str(), "%lu dtr=%d rts=%d", &drive.ns, &dtr, &rts) == 3) {
            drive.dtr = dtr != 0;
            drive.rts = rts != 0;
            drives.push_back(drive);
        }
    }
    return drives;
}

}  // namespace lg::test
