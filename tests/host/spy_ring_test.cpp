// The spy ring between lineglow-spy's programs and Lineglow: records arrive whole and in order
// across the end of the data area, from many writers at once; a full ring drops instead of
// waiting; a writer that died in the middle of a record does not stop the reader; the file is
// private, replaced when its Lineglow ended, refused while another one reads it, and removed.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/spy_ring_file.h"
#include "pty_pair.h"
#include "spyshim/spy_ring.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using host::SpyRingFile;
namespace ring = spyring;

const std::uint64_t kDevice = makedev(136, 42);

// A spied program's side: the ring mapped as the preloaded library maps it.
class Writer {
  public:
    explicit Writer(const std::string& path) {
        int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            void* m = mmap(nullptr, ring::kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (m != MAP_FAILED) map_ = m;
            close(fd);
        }
    }
    ~Writer() {
        if (map_) munmap(map_, ring::kFileSize);
    }
    bool ok() const { return map_ != nullptr; }
    bool append(ring::RecordKind kind, const std::string& bytes, std::uint32_t pid = 7) {
        return ring::AppendRecord(map_, kind, pid, bytes.data(),
                                  static_cast<std::uint32_t>(bytes.size()));
    }
    ring::RingHeader& header() { return *static_cast<ring::RingHeader*>(map_); }

  private:
    void* map_ = nullptr;
};

struct Taken {
    std::uint16_t kind;
    std::uint32_t pid;
    std::string bytes;
};

std::vector<Taken> drain(SpyRingFile& file, std::uint64_t nowMs) {
    std::vector<Taken> taken;
    file.drain(nowMs, [&](const SpyRingFile::Transfer& t) {
        taken.push_back(
            {t.kind, t.pid, std::string(reinterpret_cast<const char*>(t.bytes), t.length)});
    });
    return taken;
}

class SpyRingTest : public ::testing::Test {
  protected:
    std::unique_ptr<SpyRingFile> make() {
        std::string error;
        auto file = SpyRingFile::Create(dir.path(), kDevice, error);
        EXPECT_TRUE(file) << error;
        return file;
    }
    test::TempDir dir;
};

TEST_F(SpyRingTest, RecordsArriveWholeAndInOrderAcrossTheEndOfTheRing) {
    auto file = make();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->path(), dir.file("lineglow-spy-136.42"));
    Writer writer(file->path());
    ASSERT_TRUE(writer.ok());
    // Many laps of the data area, in lengths that never fit it evenly.
    std::uint64_t expectedBytes = 0;
    for (int round = 0; round < 800; ++round) {
        std::string bytes(static_cast<std::size_t>(1 + (round * 37) % ring::kLargestPayload),
                          static_cast<char>('a' + round % 26));
        ASSERT_TRUE(writer.append(round % 2 ? ring::kWrite : ring::kRead, bytes, round));
        expectedBytes += bytes.size();
        auto taken = drain(*file, 1000);
        ASSERT_EQ(taken.size(), 1u) << "round " << round;
        EXPECT_EQ(taken[0].kind, round % 2 ? ring::kWrite : ring::kRead);
        EXPECT_EQ(taken[0].pid, static_cast<std::uint32_t>(round));
        EXPECT_EQ(taken[0].bytes, bytes);
    }
    EXPECT_GT(expectedBytes, 3u * ring::kDataSize);
    EXPECT_EQ(file->lostBytes(), 0u);
}

TEST_F(SpyRingTest, AFullRingDropsAndCountsInsteadOfWaiting) {
    auto file = make();
    Writer writer(file->path());
    const std::string block(ring::kLargestPayload, 'x');
    int appended = 0;
    while (writer.append(ring::kRead, block)) ++appended;
    EXPECT_EQ(appended, static_cast<int>(ring::kDataSize / ring::RecordSize(block.size())));
    while (writer.append(ring::kRead, "y")) ++appended;  // what still fits in the rest
    EXPECT_EQ(file->lostBytes(), block.size() + 1);
    EXPECT_EQ(drain(*file, 1000).size(), static_cast<std::size_t>(appended));
    EXPECT_TRUE(writer.append(ring::kRead, "after"));  // room again once taken
    EXPECT_EQ(drain(*file, 1000)[0].bytes, "after");
}

TEST_F(SpyRingTest, ManyWritersAtOnceLoseNothingAndKeepTheirOrder) {
    auto file = make();
    constexpr int kThreads = 4;
    constexpr int kRecords = 20000;
    std::atomic<bool> done{false};
    std::vector<int> next(kThreads, 0);
    bool inOrder = true;
    std::thread reader([&] {
        auto take = [&] {
            file->drain(1000, [&](const SpyRingFile::Transfer& t) {
                int seq = 0;
                std::memcpy(&seq, t.bytes, sizeof seq);
                if (t.pid >= kThreads || seq != next[t.pid]) inOrder = false;
                if (t.pid < kThreads) next[t.pid] = seq + 1;
            });
        };
        while (!done) take();
        take();
    });
    std::vector<std::thread> writers;
    for (int w = 0; w < kThreads; ++w) {
        writers.emplace_back([&, w] {
            Writer writer(file->path());
            for (int seq = 0; seq < kRecords; ++seq) {
                std::string bytes(sizeof seq + static_cast<std::size_t>(seq % 50), '.');
                std::memcpy(bytes.data(), &seq, sizeof seq);
                while (!writer.append(ring::kWrite, bytes, static_cast<std::uint32_t>(w))) {
                    std::this_thread::yield();  // full: a real writer drops; this one retries
                }
            }
        });
    }
    for (auto& w : writers) w.join();
    done = true;
    reader.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(next, std::vector<int>(kThreads, kRecords));
}

TEST_F(SpyRingTest, AWriterThatDiedInTheMiddleHoldsTheReaderForASecondOnly) {
    auto file = make();
    Writer writer(file->path());
    // Room reserved, never stamped: the writer was killed between the two.
    writer.header().head.fetch_add(ring::RecordSize(10));
    ASSERT_TRUE(writer.append(ring::kRead, "behind it"));
    EXPECT_TRUE(drain(*file, 5000).empty());
    EXPECT_TRUE(drain(*file, 5900).empty());
    EXPECT_TRUE(drain(*file, 6100).empty());  // given up: what was behind it is lost
    EXPECT_GT(file->lostBytes(), 0u);
    ASSERT_TRUE(writer.append(ring::kRead, "later"));
    auto taken = drain(*file, 6200);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].bytes, "later");
}

TEST_F(SpyRingTest, TheFileIsPrivateAndGoesWithItsReader) {
    std::string path;
    {
        auto file = make();
        path = file->path();
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, static_cast<off_t>(ring::kFileSize));
        Writer writer(path);
        EXPECT_TRUE(ring::ReaderAlive(writer.header(), host::SpyRingClockMs()));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              0);
}

TEST_F(SpyRingTest, ARingOfALineglowThatEndedIsReplacedOneInUseIsNot) {
    // A ring as another Lineglow leaves it: its process and its heartbeat decide.
    auto leaveRing = [&](std::uint32_t readerPid, std::uint64_t heartbeat) {
        std::filesystem::remove(dir.file("lineglow-spy-136.42"));
        auto file = make();
        std::string path = file->path();
        std::filesystem::copy_file(path, path + ".kept");
        file.reset();
        std::filesystem::rename(path + ".kept", path);
        Writer writer(path);
        writer.header().readerPid = readerPid;
        writer.header().heartbeatMs = heartbeat;
        return path;
    };
    test::ChildProcess other = test::ChildProcess::living();
    const std::uint64_t now = host::SpyRingClockMs();

    leaveRing(static_cast<std::uint32_t>(other.pid()), now);
    std::string error;
    EXPECT_FALSE(SpyRingFile::Create(dir.path(), kDevice, error));
    EXPECT_NE(error.find("another Lineglow (process " + std::to_string(other.pid()) + ")"),
              std::string::npos)
        << error;

    leaveRing(static_cast<std::uint32_t>(test::ChildProcess::ended()), now);
    EXPECT_TRUE(SpyRingFile::Create(dir.path(), kDevice, error)) << error;

    leaveRing(static_cast<std::uint32_t>(other.pid()), now - ring::kReaderTimeoutMs - 1000);
    EXPECT_TRUE(SpyRingFile::Create(dir.path(), kDevice, error)) << error;
}

TEST_F(SpyRingTest, WhatKilledLineglowsLeftIsRemovedAndLiveRingsStay) {
    test::ChildProcess other = test::ChildProcess::living();
    const auto dead = static_cast<std::uint32_t>(test::ChildProcess::ended());
    auto ringOf = [&](std::uint32_t reader, const std::string& device) {
        auto file = make();
        std::string kept = dir.file("lineglow-spy-" + device);
        std::filesystem::copy_file(file->path(), kept);
        file.reset();
        Writer(kept).header().readerPid = reader;
        return kept;
    };
    std::string live = ringOf(static_cast<std::uint32_t>(other.pid()), "136.7");
    std::string left = ringOf(dead, "136.8");
    dir.write("lineglow-spy-136.42.new" + std::to_string(dead), "");
    dir.write("lineglow-spy-136.43.new" + std::to_string(other.pid()), "");
    dir.write("unrelated", "");
    host::RemoveLeftRings(dir.path());
    EXPECT_TRUE(std::filesystem::exists(live));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_FALSE(dir.exists("lineglow-spy-136.42.new" + std::to_string(dead)));
    EXPECT_TRUE(dir.exists("lineglow-spy-136.43.new" + std::to_string(other.pid())));
    EXPECT_TRUE(dir.exists("unrelated"));
}

TEST(SpyRingPath, NamesTheDeviceAndRefusesWhatDoesNotFit) {
    char path[64];
    ASSERT_TRUE(ring::RingPathFor("/run/user/1000", 188, 0, path, sizeof path));
    EXPECT_STREQ(path, "/run/user/1000/lineglow-spy-188.0");
    char small[20];
    EXPECT_FALSE(ring::RingPathFor("/run/user/1000", 188, 0, small, sizeof small));
}

}  // namespace
}  // namespace lg
