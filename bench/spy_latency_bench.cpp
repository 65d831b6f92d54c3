// How soon spied traffic reaches the lamps, and whether the spy keeps up with the fastest line.
// - The whole program on the host machine with a plain pty as COM1 (whose lines cannot be told,
//   so only traffic lights its lamps), its loop waking for descriptors as the real one does,
//   and programs started through lineglow-spy on the pty: one writes a byte when asked (TD),
//   one reads what the far end sends (RD). 100 bytes at moments anywhere between two samples
//   (Lineglow samples twice a second), each timed from the moment it was asked for to the
//   paint of the main window that shows it, in real ms.
// - The spy ring's reader with a writer that appends as the preloaded library does, at
//   375 KB/s each way (a 3 Mbaud line, both directions, twice over), while the loop takes
//   nothing for 1.5 s (a sound playing) in the middle of 5 s: what was lost. The ring alone,
//   emptied only by the loop, is measured the same way beside it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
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
#include "platform/descriptor_watch.h"
#include "platform/host/host_comm_driver.h"
#include "platform/host/host_hardware.h"
#include "platform/host/host_polling.h"
#include "platform/host/spy_replay/spy_replay.h"
#include "platform/host/spy_replay/spy_ring_memory.h"
#include "platform/host/spy_replay/spy_ring_reader.h"
#include "platform/host/system/host_clock.h"
#include "platform/host/system/host_shell.h"
#include "platform/host/system/host_system.h"
#include "platform/posix/disk_files.h"
#include "platform/posix/profile_ini.h"
#include "spyshim/spy_handshake.h"
#include "support/fake_platform.h"
#include "support/ini_text.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using Clock = std::chrono::steady_clock;
namespace ring = spyring;

constexpr int kChanges = 100;
constexpr COLORREF kLitColour = 0x0000FF;
// Layout 4: round lamps from (3, 2), 13 pixels apart; RD in column 3, SD (TD) in 4.
constexpr int kReceiveColumn = 3;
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
    bool lit() const { return lit_; }

  private:
    WindowSystem& windows_;
    int column_;
    std::function<void(bool)> changed_;
    bool lit_ = false;
};

// The loop as the host's real one is: it sleeps in poll(2) until a watched descriptor is ready
// or the scheduler's next event is due.
class PollingPump final : public EventPump, public DescriptorWatch {
  public:
    explicit PollingPump(Scheduler& scheduler) : scheduler_(scheduler) {}
    void watch(int fd, unsigned events, Ready ready) override {
        if (events == 0) {
            watches_.erase(fd);
        } else {
            watches_[fd] = {events, std::move(ready)};
        }
    }
    void poll() override { wait(0); }
    bool waitUntil(std::optional<std::uint64_t> deadline) override {
        if (!deadline && watches_.empty()) return false;
        const std::uint64_t now = scheduler_.now();
        wait(!deadline ? -1 : *deadline > now ? static_cast<int>(*deadline - now) : 0);
        return true;
    }

  private:
    void wait(int timeout) {
        std::vector<pollfd> fds;
        for (const auto& [fd, w] : watches_) {
            short events = 0;
            if (w.first & kReadable) events |= POLLIN;
            if (w.first & kWritable) events |= POLLOUT;
            fds.push_back({fd, events, 0});
        }
        if (::poll(fds.data(), fds.size(), timeout) <= 0) return;
        for (const pollfd& p : fds) {
            auto found = watches_.find(p.fd);
            if (p.revents == 0 || found == watches_.end()) continue;
            Ready ready = found->second.second;
            ready();
        }
    }
    Scheduler& scheduler_;
    std::map<int, std::pair<unsigned, Ready>> watches_;
};

// Bytes that came while the lamp was still lit for the one before (it stays lit until the
// sample after next) cannot show, and are not counted.
void Report(const char* what, std::vector<double> latencies, int whileLit) {
    if (latencies.empty()) {
        std::printf("%-56s nothing was painted\n", what);
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("%-56s median %7.3f real ms, worst %7.3f real ms (%zu bytes, %d more while lit)\n",
                what, latencies[latencies.size() / 2], latencies.back(), latencies.size(),
                whileLit);
}

// The moments of the bytes: anywhere in the 500 ms between samples.
std::vector<std::uint64_t> Moments(std::uint64_t first, std::uint64_t spacing, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::uint64_t> within(0, spacing - 1);
    std::vector<std::uint64_t> moments;
    for (int i = 0; i < kChanges; ++i) moments.push_back(first + i * 2 * spacing + within(random));
    return moments;
}

// A program started through lineglow-spy: `command` for sh, its standard input a pipe.
struct SpiedProgram {
    SpiedProgram(const std::string& runtime, const std::string& command) {
        int in[2];
        if (pipe2(in, O_CLOEXEC) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            int none = open("/dev/null", O_WRONLY);
            dup2(none, 1);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            execl(SPY_LAUNCHER, "lineglow-spy", "sh", "-c", command.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        input = in[1];
    }
    ~SpiedProgram() {
        if (input >= 0) close(input);
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid = -1;
    int input = -1;
};

// Direction: true for bytes the spied program writes (TD), false for bytes it reads (RD).
void HostWithSpiedProgram(const char* what, bool transmit) {
    test::TempDir windir;
    windir.write("LINEGLOW.INI", kIni);
    windir.write("SYSTEM.INI", test::DevicesSection(windir.file("no-such-device")).text());
    test::TempDir progdir;
    test::TempDir locks;
    test::TempDir runtime;
    chmod(runtime.path().c_str(), 0700);
    test::PtyPair pty;
    if (!pty.ok()) {
        std::printf("%-56s no pty\n", what);
        return;
    }
    fcntl(pty.master(), F_SETFL, O_NONBLOCK);
    IniProfile profile(windir.path());
    RealScheduler scheduler;
    PollingPump pump(scheduler);
    host::HostPortOptions options;
    options.lockDirectory = locks.path();
    options.freshness = host::ProgramFreshness;
    options.notes = [](const std::string&) {};
    options.devices.emplace_back(host::PortId{host::PortKind::Serial, 1}, pty.slaveName());
    options.scheduler = &scheduler;
    options.watch = &pump;
    HostCommDriver driver(profile, windir.path() + "/SYSTEM.INI", std::move(options));
    HostHardware hardware(driver);
    HostSystem system(profile, windir.path(), progdir.path(), &driver.ports());
    HostClock clock;
    Transcript transcript;
    TranscribedSound sound(transcript);
    HostShell shell;
    SystemCodeSpace code;
    CommApi comm(driver, code);
    host::SpyReplay::Options spyOptions;
    spyOptions.ringDirectory = runtime.path();
    spyOptions.listening = [&comm, &code] { return SpyListens(comm, code); };
    host::SpyReplay spy(driver, comm, std::move(spyOptions));
    WindowSystem windows(scheduler, transcript);
    windows.setEventPump(&pump);
    driver.setNotificationPoster([&windows](HWND window, UINT message, WPARAM w, LPARAM l) {
        return windows.PostMessage(window, message, w, l);
    });
    HostPolling polling(scheduler, driver, spy, comm, code);
    polling.start();
    DialogSystem dialogs(windows, transcript);
    test::FakeTextRenderer text;

    const std::string& port = pty.slaveName();
    SpiedProgram program(
        runtime.path(),
        transmit ? "exec 3>" + port + "; while read x; do printf x >&3; done" : "exec cat " + port);
    const std::vector<std::uint64_t> moments = Moments(2000, 500, transmit ? 3 : 4);
    std::vector<Clock::time_point> made(kChanges);
    std::vector<double> latencies;
    int latest = -1;  // the byte last asked for, while the lamp was dark
    int shown = -1;   // the byte last seen lit
    int whileLit = 0;
    PaintWatch watch(windows, transmit ? kTransmitColumn : kReceiveColumn, [&](bool lit) {
        if (!lit || latest < 0 || shown == latest) return;
        shown = latest;
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - made[latest]).count());
    });
    windows.setPresenter(&watch);
    const std::uint64_t start = scheduler.now();
    for (int i = 0; i < kChanges; ++i) {
        scheduler.at(start + moments[i], [&, i] {
            made[i] = Clock::now();
            if (watch.lit()) {
                ++whileLit;
            } else {
                latest = i;
            }
            if (transmit) {
                (void)!::write(program.input, "x\n", 2);
            } else {
                pty.send("x");
            }
        });
    }
    scheduler.at(start + moments.back() + 1000, [&] {
        if (HWND main = windows.mainWindow()) windows.PostMessage(main, WM_CLOSE, 0, 0);
    });
    std::function<void()> drain = [&] {
        char bytes[256];
        while (::read(pty.master(), bytes, sizeof bytes) > 0) {
        }
        scheduler.after(5, drain);
    };
    scheduler.after(5, drain);
    DiskFiles files;
    Platform platform{comm, code,  hardware, clock,   system, profile, windows,
                      text, sound, shell,    dialogs, files,  {}};
    LineglowMain(platform);
    Report(what, latencies, whileLit);
}

// What the loop does with the records: takes them every 20 ms, but not for 1.5 s from the
// second second on.
struct Taker {
    bool due(Clock::time_point start, Clock::time_point now) {
        const double s = std::chrono::duration<double>(now - start).count();
        return !(s >= 2.0 && s < 3.5) && now - last >= std::chrono::milliseconds(20);
    }
    Clock::time_point last{};
};

// Appends as the library does: `rate` bytes a second in records of 64, reads and writes in
// turn, for `seconds`; meanwhile take() runs as the loop would.
void WriteAtRate(void* map, const char* socketPath, double rate, double seconds,
                 const std::function<void(bool last)>& take) {
    const std::string payload(64, 'p');
    std::atomic<bool> done{false};
    std::thread writer([&] {
        const Clock::time_point start = Clock::now();
        double written = 0;
        for (int n = 0;; ++n) {
            const double s = std::chrono::duration<double>(Clock::now() - start).count();
            if (s >= seconds) break;
            while (written < rate * s) {
                ring::AppendRecord(map, n++ % 2 ? ring::kRead : ring::kWrite, 1, payload.data(),
                                   static_cast<std::uint32_t>(payload.size()));
                if (socketPath && ring::TakeWake(*static_cast<ring::RingHeader*>(map)))
                    ring::WakeReader(socketPath);
                written += static_cast<double>(payload.size());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        done = true;
    });
    while (!done) {
        take(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    writer.join();
    take(true);
}

void KeepsUpWithTheFastestLine() {
    constexpr double kRate = 2 * 2 * 375000.0;  // both directions of 3 Mbaud, twice over
    constexpr double kSeconds = 5;
    test::TempDir runtime;
    chmod(runtime.path().c_str(), 0700);
    std::string error;
    {
        auto reader = host::SpyRingReader::Create(runtime.path(), 1, nullptr, {}, error);
        ring::FetchResult fetched =
            ring::FetchRing(reader->path().c_str(), 1, static_cast<std::uint32_t>(geteuid()));
        std::uint64_t taken = 0;
        const Clock::time_point start = Clock::now();
        Taker taker;
        WriteAtRate(fetched.ring, reader->path().c_str(), kRate, kSeconds, [&](bool last) {
            if (!last && !taker.due(start, Clock::now())) return;
            taker.last = Clock::now();
            reader->take([&](const host::SpyRingReader::Transfer& t) { taken += t.length; });
        });
        std::printf("%-56s %9.0f bytes taken, %llu lost\n",
                    "the ring's reader, 1.5 MB/s, loop held up 1.5 s", static_cast<double>(taken),
                    static_cast<unsigned long long>(reader->lostBytes()));
    }
    {
        auto memory = host::SpyRingMemory::Create(1, error);
        void* map =
            mmap(nullptr, ring::kRingSize, PROT_READ | PROT_WRITE, MAP_SHARED, memory->fd(), 0);
        std::uint64_t taken = 0;
        const Clock::time_point start = Clock::now();
        Taker taker;
        WriteAtRate(map, nullptr, kRate, kSeconds, [&](bool last) {
            if (!last && !taker.due(start, Clock::now())) return;
            taker.last = Clock::now();
            memory->collect(host::SpyRingClockMs(),
                            [&](const host::SpyRingMemory::Transfer& t) { taken += t.length; });
        });
        std::printf("%-56s %9.0f bytes taken, %llu lost\n",
                    "  yardstick: the ring alone, emptied by the loop", static_cast<double>(taken),
                    static_cast<unsigned long long>(memory->lostBytes()));
        munmap(map, ring::kRingSize);
    }
}

}  // namespace
}  // namespace lg

int main() {
    lg::HostWithSpiedProgram("plain pty, byte written by a spied program to TD paint", true);
    lg::HostWithSpiedProgram("plain pty, byte read by a spied program to RD paint", false);
    lg::KeepsUpWithTheFastestLine();
    return 0;
}
