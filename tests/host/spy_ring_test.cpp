// The spy ring between lineglow-spy's programs and Lineglow: records arrive whole and in order
// across the end of the data area, from many writers at once; a full ring drops instead of
// waiting; a writer that died in the middle of a record does not stop the reader. The memory is
// reserved whole and sealed; the socket that hands it out is private, offers it only to the
// user's own programs, is refused while another Lineglow listens and goes with its reader; the
// reader takes the records on its own while the loop is held up, and wakes the loop for them.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/spy_replay/spy_ring_memory.h"
#include "platform/host/spy_replay/spy_ring_reader.h"
#include "platform/host/spy_replay/spy_ring_socket.h"
#include "spyshim/spy_handshake.h"
#include "spyshim/spy_ring.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace lg {
namespace {

using host::SpyRingMemory;
namespace ring = spyring;

const std::uint64_t kDevice = makedev(136, 42);

// A spied program's side: the ring mapped as the preloaded library maps it.
class Writer {
  public:
    explicit Writer(int fd) {
        void* m = mmap(nullptr, ring::kRingSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (m != MAP_FAILED) map_ = m;
    }
    explicit Writer(void* map) : map_(map) {}
    ~Writer() {
        if (map_) munmap(map_, ring::kRingSize);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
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

std::vector<Taken> collect(SpyRingMemory& memory, std::uint64_t nowMs) {
    std::vector<Taken> taken;
    memory.collect(nowMs, [&](const SpyRingMemory::Transfer& t) {
        taken.push_back(
            {t.kind, t.pid, std::string(reinterpret_cast<const char*>(t.bytes), t.length)});
    });
    return taken;
}

std::unique_ptr<SpyRingMemory> makeMemory() {
    std::string error;
    auto memory = SpyRingMemory::Create(kDevice, error);
    EXPECT_TRUE(memory) << error;
    return memory;
}

TEST(SpyRingMemory, RecordsArriveWholeAndInOrderAcrossTheEndOfTheRing) {
    auto memory = makeMemory();
    ASSERT_TRUE(memory);
    Writer writer(memory->fd());
    ASSERT_TRUE(writer.ok());
    // Many laps of the data area, in lengths that never fit it evenly.
    std::uint64_t expectedBytes = 0;
    for (int round = 0; round < 800; ++round) {
        std::string bytes(static_cast<std::size_t>(1 + (round * 37) % ring::kLargestPayload),
                          static_cast<char>('a' + round % 26));
        ASSERT_TRUE(writer.append(round % 2 ? ring::kWrite : ring::kRead, bytes, round));
        expectedBytes += bytes.size();
        auto taken = collect(*memory, 1000);
        ASSERT_EQ(taken.size(), 1u) << "round " << round;
        EXPECT_EQ(taken[0].kind, round % 2 ? ring::kWrite : ring::kRead);
        EXPECT_EQ(taken[0].pid, static_cast<std::uint32_t>(round));
        EXPECT_EQ(taken[0].bytes, bytes);
    }
    EXPECT_GT(expectedBytes, 3u * ring::kDataSize);
    EXPECT_EQ(memory->lostBytes(), 0u);
}

TEST(SpyRingMemory, AFullRingDropsAndCountsInsteadOfWaiting) {
    auto memory = makeMemory();
    Writer writer(memory->fd());
    const std::string block(ring::kLargestPayload, 'x');
    int appended = 0;
    while (writer.append(ring::kRead, block)) ++appended;
    EXPECT_EQ(appended, static_cast<int>(ring::kDataSize / ring::RecordSize(block.size())));
    while (writer.append(ring::kRead, "y")) ++appended;  // what still fits in the rest
    EXPECT_EQ(memory->lostBytes(), block.size() + 1);
    EXPECT_EQ(memory->lostRecords(), 2u);
    EXPECT_EQ(collect(*memory, 1000).size(), static_cast<std::size_t>(appended));
    EXPECT_TRUE(writer.append(ring::kRead, "after"));  // room again once taken
    EXPECT_EQ(collect(*memory, 1000)[0].bytes, "after");
}

TEST(SpyRingMemory, ManyWritersAtOnceLoseNothingAndKeepTheirOrder) {
    auto memory = makeMemory();
    constexpr int kThreads = 4;
    constexpr int kRecords = 20000;
    std::atomic<bool> done{false};
    std::vector<int> next(kThreads, 0);
    bool inOrder = true;
    std::thread reader([&] {
        auto take = [&] {
            memory->collect(1000, [&](const SpyRingMemory::Transfer& t) {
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
            Writer writer(memory->fd());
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

TEST(SpyRingMemory, AWriterThatDiedInTheMiddleHoldsTheReaderForASecondOnly) {
    auto memory = makeMemory();
    Writer writer(memory->fd());
    // Room reserved, never stamped: the writer was killed between the two.
    writer.header().head.fetch_add(ring::RecordSize(10));
    ASSERT_TRUE(writer.append(ring::kRead, "behind it"));
    EXPECT_TRUE(collect(*memory, 5000).empty());
    EXPECT_TRUE(collect(*memory, 5900).empty());
    EXPECT_TRUE(collect(*memory, 6100).empty());  // given up: what was behind it is lost
    EXPECT_GT(memory->lostBytes(), 0u);
    ASSERT_TRUE(writer.append(ring::kRead, "later"));
    auto taken = collect(*memory, 6200);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].bytes, "later");
}

TEST(SpyRingMemory, IsReservedWholeAndNobodyCanShrinkOrGrowIt) {
    auto memory = makeMemory();
    struct stat st;
    ASSERT_EQ(fstat(memory->fd(), &st), 0);
    EXPECT_EQ(st.st_size, static_cast<off_t>(ring::kRingSize));
    EXPECT_GE(static_cast<std::size_t>(st.st_blocks) * 512, ring::kRingSize) << "not reserved";
    const int seals = fcntl(memory->fd(), F_GET_SEALS);
    EXPECT_EQ(seals & (F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL),
              F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
    // As another program holding it would try, through its own descriptor of the memory.
    const std::string path = "/proc/self/fd/" + std::to_string(memory->fd());
    int other = open(path.c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    EXPECT_NE(ftruncate(other, 0), 0);
    EXPECT_NE(ftruncate(other, 2 * ring::kRingSize), 0);
    EXPECT_NE(fcntl(other, F_ADD_SEALS, F_SEAL_WRITE), 0);
    close(other);
    Writer writer(memory->fd());
    EXPECT_TRUE(writer.append(ring::kRead, "still there"));
    EXPECT_EQ(collect(*memory, 1000).size(), 1u);
}

// The socket of a runtime folder, and what the library gets from it.
class SpyRingSocketTest : public ::testing::Test {
  protected:
    void SetUp() override { chmod(dir.path().c_str(), 0700); }
    std::unique_ptr<host::SpyRingSocket> listen() {
        std::string error;
        auto socket = host::SpyRingSocket::Listen(dir.path(), kDevice, error);
        EXPECT_TRUE(socket) << error;
        return socket;
    }
    std::string socketPath() const { return dir.file("lineglow-spy-136.42"); }
    // The library's ask, answered by the listener's side on a thread as Lineglow's reader does.
    ring::FetchResult fetch(host::SpyRingSocket& socket, SpyRingMemory& memory) {
        std::atomic<bool> done{false};
        std::thread answer([&] {
            while (!done) {
                socket.answer(memory.fd());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        ring::FetchResult result =
            ring::FetchRing(socketPath().c_str(), kDevice, static_cast<std::uint32_t>(geteuid()));
        done = true;
        answer.join();
        return result;
    }
    test::TempDir dir;
};

TEST_F(SpyRingSocketTest, HandsTheWholeRingToTheUsersOwnProgram) {
    auto memory = makeMemory();
    auto socket = listen();
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->path(), socketPath());
    ring::FetchResult fetched = fetch(*socket, *memory);
    ASSERT_EQ(fetched.outcome, ring::Fetched::Ring) << fetched.problem;
    Writer writer(fetched.ring);
    ASSERT_TRUE(writer.append(ring::kWrite, "through the socket"));
    auto taken = collect(*memory, 1000);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].bytes, "through the socket");
}

TEST_F(SpyRingSocketTest, NobodyListeningIsNoReaderAndNoWord) {
    ring::FetchResult fetched =
        ring::FetchRing(socketPath().c_str(), kDevice, static_cast<std::uint32_t>(geteuid()));
    EXPECT_EQ(fetched.outcome, ring::Fetched::NoReader);
    {
        auto memory = makeMemory();
        auto socket = listen();
    }
    fetched = ring::FetchRing(socketPath().c_str(), kDevice, static_cast<std::uint32_t>(geteuid()));
    EXPECT_EQ(fetched.outcome, ring::Fetched::NoReader) << "gone with its reader";
}

TEST_F(SpyRingSocketTest, AListenerThatDoesNotAnswerHoldsTheProgramBrieflyAndOnce) {
    auto socket = listen();  // nobody answers it
    const std::uint64_t before = ring::MonotonicMs();
    ring::FetchResult fetched =
        ring::FetchRing(socketPath().c_str(), kDevice, static_cast<std::uint32_t>(geteuid()), 50);
    EXPECT_EQ(fetched.outcome, ring::Fetched::Refused);
    EXPECT_STREQ(fetched.problem, "Lineglow did not hand over the ring in time");
    EXPECT_LT(ring::MonotonicMs() - before, 1000u);
}

TEST_F(SpyRingSocketTest, IsPrivateAndGoesWithItsReader) {
    {
        auto socket = listen();
        struct stat st;
        ASSERT_EQ(lstat(socketPath().c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(SpyRingSocketTest, WhatALineglowThatEndedLeftIsReplacedOneInUseIsNot) {
    auto live = listen();
    std::string error;
    EXPECT_FALSE(host::SpyRingSocket::Listen(dir.path(), kDevice, error));
    EXPECT_EQ(error, "another Lineglow (process " + std::to_string(getpid()) +
                         ") already takes the spied traffic through " + socketPath());
    live.reset();

    // A socket nobody listens on any more (a Lineglow that was killed), and a ring file of an
    // older version: both give way.
    int left = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address;
    ring::AddressOf(socketPath().c_str(), address);
    ASSERT_EQ(bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(left);
    EXPECT_TRUE(host::SpyRingSocket::Listen(dir.path(), kDevice, error)) << error;
    dir.write("lineglow-spy-136.42", std::string(ring::kRingSize, '\0'));
    EXPECT_TRUE(host::SpyRingSocket::Listen(dir.path(), kDevice, error)) << error;
}

TEST_F(SpyRingSocketTest, AnotherUsersListenerIsNoLineglowOfOurs) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can listen as another user";
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t other = fork();
    if (other == 0) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address;
        ring::AddressOf(socketPath().c_str(), address);
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(1);
        if (setresuid(65534, 65534, 65534) != 0 || ::listen(fd, 4) != 0) _exit(1);
        (void)!write(ready[1], "r", 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    std::string error;
    EXPECT_TRUE(host::SpyRingSocket::Listen(dir.path(), kDevice, error)) << error;
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(SpyRingSocketTest, AFolderOthersMayWriteIsRefused) {
    chmod(dir.path().c_str(), 01777);
    std::string error;
    EXPECT_FALSE(host::SpyRingSocket::Listen(dir.path(), kDevice, error));
    EXPECT_EQ(error, "XDG_RUNTIME_DIR names " + dir.path() +
                         ", which is not yours alone (owner uid " + std::to_string(geteuid()) +
                         ", mode 1777; it must be yours, mode 0700), so the traffic of programs "
                         "started through lineglow-spy cannot reach Lineglow");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(SpyRingSocketTest, WhatKilledLineglowsLeftIsRemovedAndLiveSocketsStay) {
    auto live = listen();
    auto bindLeft = [&](const std::string& name) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address;
        ring::AddressOf(dir.file(name).c_str(), address);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        close(fd);
    };
    bindLeft("lineglow-spy-136.7");
    dir.write("lineglow-spy-136.8", "a ring of an older version");
    dir.write("lineglow-spy-136.9.new4242", "");
    dir.write("unrelated", "");
    host::RemoveLeftRings(dir.path());
    EXPECT_TRUE(std::filesystem::exists(socketPath()));
    EXPECT_FALSE(dir.exists("lineglow-spy-136.7"));
    EXPECT_FALSE(dir.exists("lineglow-spy-136.8"));
    EXPECT_FALSE(dir.exists("lineglow-spy-136.9.new4242"));
    EXPECT_TRUE(dir.exists("unrelated"));
}

TEST(SpySocketPath, NamesTheDeviceAndRefusesWhatDoesNotFit) {
    char path[64];
    ASSERT_TRUE(ring::SocketPathFor("/run/user/1000", 188, 0, path, sizeof path));
    EXPECT_STREQ(path, "/run/user/1000/lineglow-spy-188.0");
    char small[20];
    EXPECT_FALSE(ring::SocketPathFor("/run/user/1000", 188, 0, small, sizeof small));
    char large[200];
    EXPECT_FALSE(ring::SocketPathFor(std::string(100, 'd').c_str(), 188, 0, large, sizeof large))
        << "longer than a socket address holds";
}

template <typename Done>
bool soon(Done done) {
    for (int i = 0; i < 5000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// The reader as Lineglow runs it: a thread of its own that takes the records and wakes the loop.
class SpyRingReaderTest : public ::testing::Test {
  protected:
    void SetUp() override { chmod(dir.path().c_str(), 0700); }
    std::unique_ptr<host::SpyRingReader> make(DescriptorWatch* watch,
                                              host::SpyRingReader::Arrived arrived = {}) {
        std::string error;
        auto reader =
            host::SpyRingReader::Create(dir.path(), kDevice, watch, std::move(arrived), error);
        EXPECT_TRUE(reader) << error;
        return reader;
    }
    // What a spied program gets; appends as the library does, waking the reader.
    struct Program {
        explicit Program(const std::string& path)
            : path(path),
              fetched(
                  ring::FetchRing(path.c_str(), kDevice, static_cast<std::uint32_t>(geteuid()))),
              writer(fetched.ring) {}
        bool append(ring::RecordKind kind, const std::string& bytes) {
            bool appended = writer.append(kind, bytes);
            if (ring::TakeWake(writer.header())) ring::WakeReader(path.c_str());
            return appended;
        }
        std::string path;
        ring::FetchResult fetched;
        Writer writer;
    };
    test::TempDir dir;
};

TEST_F(SpyRingReaderTest, TakesTheRecordsOnItsOwnWhileTheLoopIsHeldUp) {
    auto reader = make(nullptr);
    Program program(reader->path());
    ASSERT_EQ(program.fetched.outcome, ring::Fetched::Ring) << program.fetched.problem;
    auto* header = &program.writer.header();
    // Far more than the ring holds, and nobody calls take(): each burst is taken by the
    // reader's thread before the next one comes.
    std::string sent;
    for (int burst = 0; burst < 64; ++burst) {
        for (int i = 0; i < 16; ++i) {
            std::string record(1000, static_cast<char>('a' + (burst + i) % 26));
            ASSERT_TRUE(program.append(ring::kWrite, record));
            sent += record;
        }
        ASSERT_TRUE(soon([&] { return header->tail == header->head; })) << "burst " << burst;
    }
    EXPECT_GT(sent.size(), 3u * ring::kDataSize);
    std::string taken;
    reader->take([&](const host::SpyRingReader::Transfer& t) {
        taken.append(reinterpret_cast<const char*>(t.bytes), t.length);
    });
    EXPECT_TRUE(taken == sent) << taken.size() << " of " << sent.size();
    EXPECT_EQ(reader->lostBytes(), 0u);
}

TEST_F(SpyRingReaderTest, WakesTheLoopWhenRecordsComeAndSleepsWhenNoneDo) {
    test::TestLoop loop;
    std::string taken;
    std::unique_ptr<host::SpyRingReader> reader;
    reader = make(&loop, [&] {
        reader->take([&](const host::SpyRingReader::Transfer& t) {
            taken.append(reinterpret_cast<const char*>(t.bytes), t.length);
        });
    });
    Program program(reader->path());
    ASSERT_EQ(program.fetched.outcome, ring::Fetched::Ring) << program.fetched.problem;
    ASSERT_TRUE(loop.runUntil([&] { return program.writer.header().readerAsleep == 1; }));
    const std::size_t quiet = loop.wakes();
    loop.runFor(100);
    EXPECT_EQ(loop.wakes(), quiet) << "a quiet ring wakes nobody";
    ASSERT_TRUE(program.append(ring::kRead, "hello"));
    ASSERT_TRUE(loop.runUntil([&] { return taken == "hello"; }));
    ASSERT_TRUE(loop.runUntil([&] { return program.writer.header().readerAsleep == 1; }));
    ASSERT_TRUE(program.append(ring::kRead, " again"));
    ASSERT_TRUE(loop.runUntil([&] { return taken == "hello again"; }));
}

}  // namespace
}  // namespace lg
