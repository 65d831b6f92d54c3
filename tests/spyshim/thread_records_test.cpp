// Threads of a spied program that write at the same moment, before the program has its ring:
// every record reaches Lineglow, or is counted as dropped; none is lost without a word.
#include <gtest/gtest.h>

#include <cstdio>

#include "spy_rig.h"
#include "support/pty_pair.h"

namespace lg {
namespace {

constexpr int kThreads = 8;
constexpr int kRecords = 500;

TEST(SpiedThreads, EveryRecordArrivesOrIsCountedAsDropped) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    test::TempDir dir;
    const std::string runtime = test::PrivateFolder(dir);
    auto reader = test::ReaderFor(runtime, pty.slaveName());
    ASSERT_TRUE(reader);
    test::FarEnd far(pty.master(), false);
    test::Finished run = test::RunThroughSpy(
        runtime,
        {THREADS_PROGRAM, pty.slaveName(), std::to_string(kThreads), std::to_string(kRecords)});
    ASSERT_EQ(run.status, 0) << run.err;
    constexpr std::size_t kAll = kThreads * kRecords;
    ASSERT_TRUE(test::WaitFor([&] { return far.sent().size() == kAll * 8; }));
    test::WaitFor([&] { return reader->records(spyring::kWrite) + reader->lostRecords() >= kAll; },
                  std::chrono::seconds(3));
    std::printf("records taken %zu, counted as dropped %llu, of %zu\n",
                reader->records(spyring::kWrite),
                static_cast<unsigned long long>(reader->lostRecords()), kAll);
    EXPECT_EQ(reader->records(spyring::kWrite) + reader->lostRecords(), kAll);
}

}  // namespace
}  // namespace lg
