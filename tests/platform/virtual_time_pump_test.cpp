#include "platform/core/virtual_time_pump.h"

#include <gtest/gtest.h>

#include <vector>

namespace lg {
namespace {

using namespace std::chrono_literals;
using RealClock = VirtualTimePump::RealClock;

// A real clock that moves only when the pump waits on it.
struct FakeRealTime {
    RealClock::time_point now{};
    std::vector<RealClock::duration> waits;
    RealClock::duration inputAfter = RealClock::duration::max();  // early wake-up by input

    VirtualTimePump::Hooks hooks() {
        VirtualTimePump::Hooks h;
        h.realNow = [this] { return now; };
        h.waitReal = [this](RealClock::time_point until) {
            RealClock::duration wait = until - now;
            if (inputAfter < wait) wait = inputAfter;
            waits.push_back(wait);
            now += wait;
        };
        return h;
    }
};

TEST(VirtualTimePumpTest, MaxSpeedJumpsToTheDeadlineWithoutWaiting) {
    VirtualScheduler scheduler;
    FakeRealTime real;
    VirtualTimePump pump(scheduler, std::nullopt, real.hooks());
    EXPECT_TRUE(pump.waitUntil(5000));
    EXPECT_EQ(scheduler.now(), 5000u);
    EXPECT_TRUE(real.waits.empty());
    EXPECT_FALSE(pump.waitUntil(std::nullopt));
}

TEST(VirtualTimePumpTest, SpeedNWaitsTheNthPartInRealTimeWithoutDrift) {
    VirtualScheduler scheduler;
    FakeRealTime real;
    VirtualTimePump pump(scheduler, 10.0, real.hooks());
    EXPECT_TRUE(pump.waitUntil(560));
    EXPECT_EQ(scheduler.now(), 560u);
    ASSERT_EQ(real.waits.size(), 1u);
    EXPECT_EQ(real.waits[0], 56ms);
    // Processing took 6 ms of real time: the next wait is shorter by that.
    real.now += 6ms;
    pump.waitUntil(1120);
    EXPECT_EQ(real.waits[1], 50ms);
    EXPECT_EQ(scheduler.now(), 1120u);
}

TEST(VirtualTimePumpTest, EarlyInputAdvancesOnlyTheTimeThatPassed) {
    VirtualScheduler scheduler;
    FakeRealTime real;
    real.inputAfter = 20ms;
    VirtualTimePump pump(scheduler, 2.0, real.hooks());
    EXPECT_TRUE(pump.waitUntil(1000));
    EXPECT_EQ(scheduler.now(), 40u);
}

TEST(VirtualTimePumpTest, AfterALongStallPacingStartsAfresh) {
    VirtualScheduler scheduler;
    FakeRealTime real;
    VirtualTimePump pump(scheduler, 1.0, real.hooks());
    pump.waitUntil(100);
    real.now += 5s;  // a handler blocked
    pump.waitUntil(200);
    EXPECT_EQ(real.waits.back(), 100ms);
}

TEST(VirtualTimePumpTest, FarOffDeadlineAtTheSlowestSpeedWaitsAboutACenturyAtMost) {
    VirtualScheduler scheduler;
    FakeRealTime real;
    VirtualTimePump pump(scheduler, 0.001, real.hooks());
    pump.waitUntil(1ull << 53);  // the latest time a scenario can name
    ASSERT_EQ(real.waits.size(), 1u);
    EXPECT_GT(real.waits[0], 24h * 365 * 90);
    EXPECT_LT(real.waits[0], 24h * 365 * 110);
}

}  // namespace
}  // namespace lg
