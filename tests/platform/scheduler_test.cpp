#include "platform/core/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lg {
namespace {

// An event that runs again from inside itself keeps the order at() gives: behind what was
// scheduled for the same time before it re-armed, ahead of what comes after.
TEST(SchedulerRepeatTest, ARepeatedEventIsOrderedAsIfScheduledWhenItRepeated) {
    VirtualScheduler scheduler;
    std::vector<std::string> order;
    int runs = 0;
    scheduler.at(10, [&] {
        order.push_back("periodic");
        if (++runs < 3) scheduler.repeatAt(scheduler.now() + 10);
    });
    scheduler.at(20, [&] { order.push_back("earlier at 20"); });
    for (std::uint64_t t : {10, 20, 30}) {
        scheduler.advanceTo(t);
        scheduler.runDue();
        if (t == 10) scheduler.at(30, [&] { order.push_back("later at 30"); });
    }
    EXPECT_EQ(order, (std::vector<std::string>{"periodic", "earlier at 20", "periodic",
                                               "later at 30", "periodic"}));
    EXPECT_FALSE(scheduler.nextDue().has_value());
}

TEST(SchedulerRepeatTest, TheNewIdIsPendingAndCancelsTheRepeat) {
    VirtualScheduler scheduler;
    Scheduler::EventId again = 0;
    int runs = 0;
    bool pendingInside = false;
    scheduler.at(5, [&] {
        ++runs;
        again = scheduler.repeatAt(15);
        pendingInside = scheduler.pending(again);
    });
    scheduler.advanceTo(5);
    scheduler.runDue();
    EXPECT_TRUE(pendingInside);
    EXPECT_TRUE(scheduler.pending(again));
    EXPECT_EQ(scheduler.nextDue(), 15u);
    scheduler.cancel(again);
    scheduler.advanceTo(20);
    scheduler.runDue();
    EXPECT_EQ(runs, 1);
}

TEST(SchedulerRepeatTest, CancelledInsideTheEventItDoesNotRepeat) {
    VirtualScheduler scheduler;
    int runs = 0;
    scheduler.at(5, [&] {
        ++runs;
        scheduler.cancel(scheduler.repeatAt(6));
    });
    scheduler.advanceTo(10);
    scheduler.runDue();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(scheduler.nextDue().has_value());
}

// A modal loop inside an event runs other events; each repeats as itself.
TEST(SchedulerRepeatTest, EventsRunInsideAnEventRepeatOnTheirOwn) {
    VirtualScheduler scheduler;
    std::vector<std::string> order;
    scheduler.at(1, [&] {
        order.push_back("inner");
        if (scheduler.now() < 3) scheduler.repeatAt(scheduler.now() + 2);
    });
    scheduler.at(1, [&] {
        order.push_back("outer");
        if (scheduler.now() < 2) {
            scheduler.repeatAt(4);
            scheduler.advanceTo(3);
            scheduler.runDue();  // the inner event's repeat at 3
        }
    });
    scheduler.advanceTo(1);
    scheduler.runDue();
    scheduler.advanceTo(10);
    scheduler.runDue();
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer", "inner", "outer"}));
    EXPECT_FALSE(scheduler.nextDue().has_value());
}

TEST(SchedulerRepeatTest, OutsideAnEventNothingRepeats) {
    VirtualScheduler scheduler;
    EXPECT_EQ(scheduler.repeatAt(5), 0u);
    EXPECT_FALSE(scheduler.nextDue().has_value());
}

// The slow clock's look rides along with the first timer at or after its time, and wakes the
// loop at its latest time only when nothing else came.
struct BetweenCase {
    const char* name;
    std::vector<std::uint64_t> others;  // times of other events
    std::uint64_t ranAt;
};

class SchedulerBetweenTest : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(SchedulerBetweenTest, RunsWithTheFirstEventInItsWindowElseAtItsLatest) {
    VirtualScheduler scheduler;
    std::uint64_t ranAt = 0;
    scheduler.between(1000, 1500, [&] { ranAt = scheduler.now(); });
    for (std::uint64_t t : GetParam().others) scheduler.at(t, [] {});
    while (auto due = scheduler.nextDue()) {
        scheduler.advanceTo(*due);
        scheduler.runDue();
    }
    EXPECT_EQ(ranAt, GetParam().ranAt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerBetweenTest,
    ::testing::Values(BetweenCase{"AloneAtItsLatest", {}, 1500},
                      BetweenCase{"NotBeforeItsEarliest", {500, 999}, 1500},
                      BetweenCase{"WithASampleInItsWindow", {944, 1000, 1056}, 1000},
                      BetweenCase{"WithTheFirstSampleAfterItsEarliest", {500, 1300, 1400}, 1300},
                      BetweenCase{"NoLaterThanItsLatest", {1600}, 1500}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SchedulerBetweenCancelTest, CancelledItNeverRuns) {
    VirtualScheduler scheduler;
    bool ran = false;
    const Scheduler::EventId id = scheduler.between(10, 20, [&] { ran = true; });
    scheduler.at(15, [] {});
    scheduler.cancel(id);
    scheduler.advanceTo(30);
    scheduler.runDue();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(scheduler.nextDue().has_value());
}

}  // namespace
}  // namespace lg
