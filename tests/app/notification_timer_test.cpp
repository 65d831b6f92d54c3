// Timer 2 pumps the fast TD/RD notifications; the program runs it only while they are granted,
// so that an idle program does not wake 18 times a second for nothing.
#include <gtest/gtest.h>

#include <map>

#include "monitor/sampling_tick.h"
#include "sim_rig.h"

namespace lg::test {
namespace {

// Whether timer 2 of the main window exists at each of the times, on the emulated PC where the
// terminal program has COM1 open from 1 s to 5 s (its driver grants notification only then).
std::map<std::uint64_t, bool> NotifyTimerAt(const std::string& ini) {
    SimRig rig;
    rig.writeIni(ini);
    std::map<std::uint64_t, bool> seen;
    rig.configure = [&seen](WindowSystem& windows) {
        for (std::uint64_t t : {500, 3000, 7000}) {
            windows.scheduler().at(t, [&windows, &seen, t] {
                seen[t] = windows.timerExists(windows.mainWindow(), kNotifyTimer);
            });
        }
    };
    rig.run("at 1000 program open COM1\nat 5000 program close\nat 8000 end\n", {"1"});
    return seen;
}

TEST(NotificationTimer, RunsOnlyWhileNotificationIsGranted) {
    const auto seen = NotifyTimerAt("[LineglowMonitor on COM1]\nHighSpeed=1\nTimer Interval=18\n");
    EXPECT_EQ(seen, (std::map<std::uint64_t, bool>{{500, false}, {3000, true}, {7000, false}}));
}

TEST(NotificationTimer, NeverRunsWithoutHighSpeed) {
    const auto seen = NotifyTimerAt("[LineglowMonitor on COM1]\nHighSpeed=0\nTimer Interval=18\n");
    EXPECT_EQ(seen, (std::map<std::uint64_t, bool>{{500, false}, {3000, false}, {7000, false}}));
}

}  // namespace
}  // namespace lg::test
