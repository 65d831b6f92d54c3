// What a network port may read of its server's stream: the line's rate (within bounds), a burst
// at first, and no more than it grows by with time.
#include "platform/host/network/rfc2217/read_allowance.h"

#include <gtest/gtest.h>

namespace lg::host::rfc2217 {
namespace {

TEST(ReadAllowance, TheLinesRateTwiceOverWithinBounds) {
    struct Case {
        const char* name;
        std::optional<std::uint32_t> rate;
        std::uint64_t bytesPerSecond;
    };
    const Case cases[] = {
        {"not told", std::nullopt, 750'000},
        {"a slow line counts as 115200", 9600, 28'800},
        {"115200", 115'200, 28'800},
        {"921600", 921'600, 230'400},
        {"a rate no line has", 4'000'000'000u, 3'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadAllowance allowance(0);
        allowance.setLineRate(c.rate);
        EXPECT_EQ(allowance.bytesPerSecond(), c.bytesPerSecond);
    }
}

TEST(ReadAllowance, ABurstAtFirstThenWhatTimeGives) {
    ReadAllowance allowance(1000);
    allowance.setLineRate(115'200);  // 28,800 bytes a second
    EXPECT_EQ(allowance.available(1000), 2880u) << "a tenth of a second's worth at once";
    allowance.take(2880);
    EXPECT_EQ(allowance.available(1000), 0u);
    EXPECT_EQ(allowance.resumeAt(), 1000u + ReadAllowance::kPeriodMs);
    EXPECT_EQ(allowance.available(1050), 1440u);
    allowance.take(1000);
    EXPECT_EQ(allowance.available(1051), 468u) << "440 left and a millisecond's 28.8";
    EXPECT_EQ(allowance.available(60'000), 2880u) << "no more than the burst after a pause";
    allowance.take(1'000'000);
    EXPECT_EQ(allowance.available(60'000), 0u);
    EXPECT_EQ(allowance.available(59'000), 0u) << "time does not run back";
}

}  // namespace
}  // namespace lg::host::rfc2217
