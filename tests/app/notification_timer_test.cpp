// Timer 2 pumps the fast TD/RD notifications; the program runs it only while they are granted,
// so that an idle program does not wake 18 times a second for nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "monitor/sampling_tick.h"
#include "sim_rig.h"

namespace lg::test {
namespace {

using Seen = std::map<std::uint64_t, bool>;

// Whether timer 2 of the main window exists at each of the times of the run.
Seen NotifyTimerAt(const std::string& ini, const std::string& scenario,
                   const std::vector<std::uint64_t>& times) {
    SimRig rig;
    rig.writeIni(ini);
    Seen seen;
    rig.configure = [&seen, times](WindowSystem& windows) {
        for (std::uint64_t t : times) {
            windows.scheduler().at(t, [&windows, &seen, t] {
                seen[t] = windows.timerExists(windows.mainWindow(), kNotifyTimer);
            });
        }
    };
    rig.run(scenario, {"1"});
    return seen;
}

// The terminal program has COM1 open from 1 s to 5 s: the emulated PC's driver grants
// notification only then.
Seen NotifyTimerAt(const std::string& ini) {
    return NotifyTimerAt(ini, "at 1000 program open COM1\nat 5000 program close\nat 8000 end\n",
                         {500, 3000, 7000});
}

TEST(NotificationTimer, RunsOnlyWhileNotificationIsGranted) {
    const auto seen = NotifyTimerAt("[LineglowMonitor on COM1]\nHighSpeed=1\nTimer Interval=18\n");
    EXPECT_EQ(seen, (Seen{{500, false}, {3000, true}, {7000, false}}));
}

TEST(NotificationTimer, NeverRunsWithoutHighSpeed) {
    const auto seen = NotifyTimerAt("[LineglowMonitor on COM1]\nHighSpeed=0\nTimer Interval=18\n");
    EXPECT_EQ(seen, (Seen{{500, false}, {3000, false}, {7000, false}}));
}

TEST(NotificationTimer, FollowsTheFastDataBoxOfSetupAndAbout) {
    // Fast data (control 248) on at 2 s with the dialog open, off again at 5 s.
    const auto seen = NotifyTimerAt("[LineglowMonitor on COM1]\nHighSpeed=0\nTimer Interval=18\n",
                                    "at 1000 program open COM1\n"
                                    "at 2000 menu 301\nat 2000 click 248\nat 4000 ok\n"
                                    "at 5000 menu 301\nat 5000 click 248\nat 5500 ok\n"
                                    "at 8000 end\n",
                                    {1500, 3000, 4500, 7000});
    EXPECT_EQ(seen, (Seen{{1500, false}, {3000, true}, {4500, true}, {7000, false}}));
}

}  // namespace
}  // namespace lg::test
