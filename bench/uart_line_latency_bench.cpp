// How long a line change on a real UART takes to reach the screen, in the kernel rig's guest
// (tests/kernel/guest.py runs it): the far end of ttyS1's cable raises and drops DCD 50 times at
// moments anywhere between two samples (Lineglow samples twice a second, its default), and the
// whole program, on Qt's loop as lineglow runs it, paints its CD lamp. Two measures of each
// change: from the moment the 8250 driver took the modem-status interrupt (a TIOCMIWAIT of this
// benchmark's own on the port) and from the moment the far end changed the line (QEMU's UART
// looks at its cable 100 times a second, so that one includes up to 10 ms of the emulation).
//   tests/kernel/guest.py -- build/bench/uart_line_latency_bench
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <QApplication>

#include "guest_ports.h"
#include "guest_program.h"

namespace lg {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kChanges = 50;

void Report(const char* what, std::vector<double> latencies) {
    if (latencies.empty()) {
        std::printf("%-58s nothing was painted\n", what);
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("%-58s median %7.2f ms, worst %7.2f ms (%zu changes)\n", what,
                latencies[latencies.size() / 2], latencies.back(), latencies.size());
}

// The moments the driver saw CTS, DSR, DCD or RI change, from a wait of our own.
class InterruptTimes {
  public:
    explicit InterruptTimes(const char* device) {
        fd_ = ::open(device, O_RDONLY | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0) thread_ = std::thread([this] { run(); });
    }
    ~InterruptTimes() {
        stop_ = true;
        if (thread_.joinable()) thread_.detach();  // left waiting; the process ends next
    }
    std::vector<Clock::time_point> times() {
        std::lock_guard lock(mutex_);
        return times_;
    }

  private:
    void run() {
        // Woken before the program's own thread and the loop, so the moment is the interrupt's.
        sched_param realTime{};
        realTime.sched_priority = sched_get_priority_max(SCHED_FIFO);
        if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &realTime) != 0)
            std::printf("the interrupt's moments are taken without real-time priority\n");
        while (!stop_) {
            if (::ioctl(fd_, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR | TIOCM_CD | TIOCM_RNG) != 0) return;
            std::lock_guard lock(mutex_);
            times_.push_back(Clock::now());
        }
    }
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Clock::time_point> times_;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

int Run() {
    if (!test::Cable::Present()) {
        std::printf(
            "uart_line_latency_bench: runs in the kernel rig's guest "
            "(tests/kernel/guest.py -- %s)\n",
            "build/bench/uart_line_latency_bench");
        return 0;
    }
    test::Cable::Set({});
    test::GuestProgram program;
    program.writeSystemIni(test::GuestSystemIni());
    program.writeIni(test::GuestIni("", 2));
    std::vector<double> fromInterrupt, fromCable;
    int missed = 0;
    program.run([&](test::GuestProgram& p) {
        p.waitForFirstSample();
        InterruptTimes interrupts("/dev/ttyS1");
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pause(150, 650);
        for (int i = 0; i < kChanges; ++i) {
            const bool dcd = i % 2 == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            const std::size_t seen = interrupts.times().size();
            const Clock::time_point changed = Clock::now();
            test::Cable::Set({false, false, dcd, false});
            const auto paint = p.waitForPaint(
                changed, [dcd](const test::PaintedLamps& l) { return l.dcd == dcd; },
                std::chrono::milliseconds(2000));
            if (!paint) {
                ++missed;
                continue;
            }
            fromCable.push_back(Ms(paint->when - changed));
            const std::vector<Clock::time_point> times = interrupts.times();
            if (times.size() > seen) fromInterrupt.push_back(Ms(paint->when - times[seen]));
        }
    });
    Report("8250 in the guest, DCD interrupt to paint", fromInterrupt);
    Report("8250 in the guest, DCD change at the cable to paint", fromCable);
    if (missed > 0) std::printf("%d changes were never painted\n", missed);
    return missed == 0 ? 0 : 1;
}

}  // namespace
}  // namespace lg

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return lg::Run();
}
