// The kernel's byte counts that nobody handed on: given to the spy half a second late, once,
// and never for bytes that came through a spied program or our own calls.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/spy_replay/kernel_count_feed.h"

namespace lg {
namespace {

using host::KernelCountFeed;
using host::TrafficCount;

// One look of the feed: the time, the watch's generation, the kernel's totals (nothing when
// the ioctl fails), the bytes seen through us, and what the feed should hand on.
struct Look {
    std::uint64_t ms;
    std::optional<TrafficCount> kernel;
    TrafficCount seen;
    TrafficCount handed;
    std::uint32_t generation = 1;
};

struct FeedCase {
    const char* name;
    std::vector<Look> looks;
};

class KernelCountFeedTest : public ::testing::TestWithParam<FeedCase> {};

TEST_P(KernelCountFeedTest, HandsOnWhatTheKernelCountedAndNobodySaw) {
    KernelCountFeed feed;
    for (const Look& look : GetParam().looks) {
        SCOPED_TRACE("at " + std::to_string(look.ms) + " ms");
        TrafficCount handed = feed.step(look.ms, look.generation, look.kernel, look.seen);
        EXPECT_EQ(handed.rx, look.handed.rx);
        EXPECT_EQ(handed.tx, look.handed.tx);
    }
}

constexpr std::uint32_t kNearWrap = 0xFFFFFFF0u;

const FeedCase kCases[] = {
    {"another program's traffic, half a second late and once",
     {{0, TrafficCount{100, 50}, {}, {}},
      {20, TrafficCount{110, 53}, {}, {}},
      {400, TrafficCount{120, 53}, {}, {}},
      {520, TrafficCount{120, 53}, {}, {10, 3}},
      {900, TrafficCount{120, 53}, {}, {10, 0}},
      {2000, TrafficCount{120, 53}, {}, {}}}},
    {"a spied program's bytes, seen before the kernel counted them",
     {{0, TrafficCount{0, 0}, {0, 0}, {}},
      {20, TrafficCount{0, 0}, {0, 12}, {}},
      {40, TrafficCount{0, 12}, {0, 12}, {}},
      {1000, TrafficCount{0, 12}, {0, 12}, {}}}},
    {"a spied program's bytes, seen after the kernel counted them",
     {{0, TrafficCount{0, 0}, {0, 0}, {}},
      {20, TrafficCount{30, 0}, {0, 0}, {}},
      {300, TrafficCount{30, 0}, {30, 0}, {}},
      {1000, TrafficCount{30, 0}, {30, 0}, {}}}},
    {"spied and unspied traffic together",
     {{0, TrafficCount{0, 0}, {0, 0}, {}},
      {20, TrafficCount{50, 5}, {20, 5}, {}},
      {600, TrafficCount{50, 5}, {20, 5}, {30, 0}},
      {1200, TrafficCount{50, 5}, {20, 5}, {}}}},
    {"counts that never grow (a driver that keeps none) hand on nothing",
     {{0, TrafficCount{0, 0}, {0, 0}, {}},
      {600, TrafficCount{0, 0}, {40, 40}, {}},
      {1200, TrafficCount{0, 0}, {80, 80}, {}}}},
    {"no kernel counts at all", {{0, std::nullopt, {0, 0}, {}}, {600, std::nullopt, {40, 40}, {}}}},
    {"the counts pass 2^32",
     {{0, TrafficCount{kNearWrap, kNearWrap}, {}, {}},
      {100, TrafficCount{kNearWrap + 40, 8}, {}, {}},
      {700, TrafficCount{kNearWrap + 40, 8}, {}, {40, 24}}}},
    {"a device opened afresh starts again, its old counts forgotten",
     {{0, TrafficCount{500, 500}, {}, {}},
      {100, TrafficCount{510, 500}, {}, {}},
      {200, TrafficCount{3, 0}, {}, {}, 2},
      {800, TrafficCount{8, 0}, {}, {}, 2},
      {1400, TrafficCount{8, 0}, {}, {5, 0}, 2}}},
    {"a count that goes back is a reset, not growth",
     {{0, TrafficCount{500, 500}, {}, {}},
      {100, TrafficCount{20, 500}, {}, {}},
      {700, TrafficCount{25, 500}, {}, {}},
      {1300, TrafficCount{25, 500}, {}, {5, 0}}}},
    {"counts that come and go start again when they come back",
     {{0, TrafficCount{0, 0}, {}, {}},
      {100, std::nullopt, {}, {}},
      {200, TrafficCount{90, 0}, {}, {}},
      {800, TrafficCount{90, 0}, {}, {}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, KernelCountFeedTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace lg
