// How often the host machine looks at its devices between the program's calls: once a second
// while idle, riding along with the program's timers (alone every 1.5 s), 50 times a second
// while a window has notification on or the comm spy holds an interception, and at once when
// either begins.
#include "platform/host/host_polling.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fake_profile.h"
#include "fake_tty_io.h"
#include "platform/core/system_code_space.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

constexpr const char* kSystemIni = "/windows/SYSTEM.INI";
constexpr std::int16_t kCom1 = 0;
constexpr HWND kWindow = 0x0100;

// COM1 is a device of the fake kernel before the driver reads the device map.
struct FakeMachine {
    FakeMachine() {
        profile.set(kSystemIni, "Devices", "COM1", "/dev/ttyFAKE0");
        io.add("/dev/ttyFAKE0");
    }
    test::FakeTtyIo io;
    test::FakeProfile profile;
};

class HostPollingTest : public ::testing::Test, protected FakeMachine {
  protected:
    HostPollingTest() {
        driver.setNotificationPoster([](HWND, UINT, WPARAM, LPARAM) { return true; });
        polling.start();
    }

    host::HostPortOptions options() {
        host::HostPortOptions o;
        o.io = &io;
        o.lockDirectory = locks.path();
        o.nowMs = [this] { return scheduler.now(); };
        o.notes = [](const std::string&) {};
        o.freshness = host::ProgramFreshness;
        return o;
    }

    // The times between the next polls.
    std::vector<std::uint64_t> nextGaps(int polls) {
        std::vector<std::uint64_t> gaps;
        for (int i = 0; i < polls; ++i) {
            const std::uint64_t due = scheduler.nextDue().value_or(scheduler.now());
            gaps.push_back(due - scheduler.now());
            scheduler.advanceTo(due);
            scheduler.runDue();
        }
        return gaps;
    }

    // What the comm spy does to ReadComm's entry when it installs and releases an interception.
    void patchReadComm() {
        const FarPtr entry = comm.readCommEntry();
        alias = code.AllocCStoDSAlias(entry.selector);
        code.ReadBytes(alias, entry.offset, saved);
        code.WriteBytes(alias, entry.offset, std::array<std::uint8_t, 5>{0xEA, 0x10, 0, 0xF0, 0});
    }
    void restoreReadComm() {
        code.WriteBytes(alias, comm.readCommEntry().offset, saved);
        code.FreeSelector(alias);
    }

    test::TempDir locks;
    VirtualScheduler scheduler;
    HostCommDriver driver{profile, kSystemIni, options()};
    SystemCodeSpace code;
    CommApi comm{driver, code};
    host::SpyReplay::Options spyOptions() {
        host::SpyReplay::Options options;
        options.nowMs = [this] { return scheduler.now(); };
        return options;
    }
    host::SpyReplay spy{driver, comm, spyOptions()};
    HostPolling polling{scheduler, driver, spy, comm, code};
    std::uint16_t alias = 0;
    std::array<std::uint8_t, 5> saved{};
};

using Gaps = std::vector<std::uint64_t>;

TEST_F(HostPollingTest, IdleAloneItLooksEveryOneAndAHalfSecondsAfterAFirstLookAtTheStart) {
    EXPECT_EQ(nextGaps(4), (Gaps{0, 1500, 1500, 1500}));
}

// Beside a sampling timer the slow look wakes nothing of its own: it comes with a sample.
TEST_F(HostPollingTest, IdleItWakesNothingBesideTheSamples) {
    for (std::uint64_t period : {56u, 500u, 1000u}) {
        SCOPED_TRACE(period);
        const std::uint64_t start = scheduler.now();
        bool sampling = true;
        scheduler.at(start + period, [&] {
            if (sampling) scheduler.repeatAt(scheduler.now() + period);
        });
        while (scheduler.now() < start + 10'000) {
            const std::uint64_t due = *scheduler.nextDue();
            EXPECT_EQ((due - start) % period, 0u) << "a wake-up of its own at " << due - start;
            scheduler.advanceTo(due);
            scheduler.runDue();
        }
        sampling = false;
        scheduler.advanceTo(scheduler.now() + period);
        scheduler.runDue();
    }
}

TEST_F(HostPollingTest, NotificationsAreLookedForFiftyTimesASecondFromTheirStart) {
    nextGaps(2);
    scheduler.advanceTo(scheduler.now() + 300);
    ASSERT_TRUE(driver.EnableCommNotification(kCom1, kWindow, 1, 1));
    EXPECT_EQ(nextGaps(3), (Gaps{20, 20, 20}));
    driver.EnableCommNotification(kCom1, 0, 0, 0);
    EXPECT_EQ(nextGaps(3), (Gaps{20, 1500, 1500}));
}

TEST_F(HostPollingTest, AnInterceptionIsFedFiftyTimesASecondFromItsInstall) {
    nextGaps(2);
    scheduler.advanceTo(scheduler.now() + 300);
    patchReadComm();
    EXPECT_EQ(nextGaps(3), (Gaps{20, 20, 20}));
    restoreReadComm();
    EXPECT_EQ(nextGaps(3), (Gaps{20, 1500, 1500}));
}

}  // namespace
}  // namespace lg
