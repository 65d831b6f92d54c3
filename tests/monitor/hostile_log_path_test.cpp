// The call logs against what a user's disk can hold: a FIFO, a folder or a device at a log
// path, a disk that fills in the middle of an entry, and a disk on the edge of full.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "monitor/call_log.h"
#include "monitor/failure_spell.h"
#include "platform/posix/disk_files.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class LogRig : public ::testing::Test {
  protected:
    void SetUp() override {
        system.programDirectory = dir.path();
        shared.settings.DCDInterval = 30;
        clock.now = DateTime{2005, 1, 1, 6, 9, 3, 7, 0};
    }
    // A call that rings twice and is logged 10 s after the last ring.
    void ringCall(std::uint32_t start) {
        for (std::uint32_t t : {start, start + 6000}) {
            clock.tick = t;
            log.RingStep(shared, true, false);
            clock.tick = t + 2000;
            log.RingStep(shared, false, true);
        }
        clock.tick = start + 6000 + 10001;
        log.RingStep(shared, false, false);
    }
    // A connection of a minute: connected after 31 s, disconnected at 60 s.
    void connection(std::uint32_t start) {
        shared.state.connectTick = start;
        for (std::uint32_t t : {start, start + 31000}) {
            clock.tick = t;
            log.ConnectionStep(shared, true);
        }
        clock.tick = start + 60000;
        log.ConnectionStep(shared, false);
    }

    TempDir dir;
    test::FakeSystem system;
    test::FakeClock clock;
    DiskFiles files;
    SharedRecord shared;
    CallLog log{system, clock, files};
};

struct HostileCase {
    const char* name;
    void (*make)(const std::string& path);
    bool (*stillThere)(const std::string& path);
};

// Each call must come back at once: a blocking open ends the test with an alarm.
class HostileLogPath : public LogRig, public ::testing::WithParamInterface<HostileCase> {
  protected:
    void SetUp() override {
        LogRig::SetUp();
        ::alarm(30);
    }
    void TearDown() override { ::alarm(0); }
};

TEST_P(HostileLogPath, IsRefusedOnceLeftAsItIsAndMonitoringGoesOn) {
    const HostileCase& c = GetParam();
    for (const char* name : {"LINEGLOW.RI", "LINEGLOW.DCD"}) c.make(dir.file(name));
    testing::internal::CaptureStderr();
    ringCall(0);
    ringCall(100000);
    connection(200000);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "cannot write " + dir.file("LINEGLOW.RI") + ": "), 1u) << err;
    EXPECT_EQ(Count(err, "cannot write " + dir.file("LINEGLOW.DCD") + ": "), 1u) << err;
    for (const char* name : {"LINEGLOW.RI", "LINEGLOW.DCD"}) {
        EXPECT_TRUE(c.stillThere(dir.file(name))) << name;
    }
    EXPECT_EQ(shared.state.ringCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    , HostileLogPath,
    ::testing::Values(
        HostileCase{"Fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
                    [](const std::string& p) { return fs::is_fifo(p); }},
        HostileCase{"EmptyFolder", [](const std::string& p) { fs::create_directory(p); },
                    [](const std::string& p) { return fs::is_directory(fs::symlink_status(p)); }},
        HostileCase{"LinkToAFolder",
                    [](const std::string& p) {
                        fs::create_directory(p + ".target");
                        fs::create_directory_symlink(p + ".target", p);
                    },
                    [](const std::string& p) {
                        return fs::is_symlink(p) && fs::is_directory(p + ".target");
                    }},
        HostileCase{"LinkToADevice",
                    [](const std::string& p) { fs::create_symlink("/dev/null", p); },
                    [](const std::string& p) { return fs::is_symlink(p); }}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST_F(LogRig, FifoWithAReaderIsNotWrittenEither) {
    std::string path = dir.file("LINEGLOW.RI");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    testing::internal::CaptureStderr();
    ringCall(0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos);
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0);  // nothing reached it
    ::close(reader);
}

// Standard error caught in a pipe, which no file size limit applies to.
class StderrPipe {
  public:
    StderrPipe() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        if (::pipe(ends_) == 0) ::dup2(ends_[1], 2);
    }
    ~StderrPipe() { text(); }
    std::string text() {
        if (saved_ < 0) return caught_;
        std::cerr.flush();
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
        ::close(ends_[1]);
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(ends_[0], buffer, sizeof buffer)) > 0) caught_.append(buffer, n);
        ::close(ends_[0]);
        return caught_;
    }

  private:
    int saved_ = -1;
    int ends_[2] = {-1, -1};
    std::string caught_;
};

// A disk that fills up: writes beyond a size limit fail as on a full disk.
class FullDisk : public LogRig {
  protected:
    void SetUp() override {
        LogRig::SetUp();
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    }
    void TearDown() override {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previousHandler_);
        std::cerr.clear();
    }
    // Files may grow to bytes from now on.
    void diskHolds(rlim_t bytes) {
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    void diskFreed() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

TEST_F(FullDisk, DisconnectPartThatDoesNotFitTakesTheConnectPartBack) {
    const std::string before =
        "Connected: 1/1/5 09:03:07  Disconnected: 1/1/5 09:13:07  Time=  0:10:00\r\n";
    dir.write("LINEGLOW.DCD", before);
    shared.state.connectTick = 0;
    clock.tick = 0;
    log.ConnectionStep(shared, true);
    clock.tick = 31000;
    log.ConnectionStep(shared, true);
    ASSERT_EQ(dir.read("LINEGLOW.DCD").substr(before.size(), 11), "Connected: ");
    // Room for a few more bytes: the disconnect part starts to be written and then fails.
    diskHolds(fs::file_size(dir.file("LINEGLOW.DCD")) + 10);
    StderrPipe err;
    clock.tick = 60000;
    log.ConnectionStep(shared, false);
    EXPECT_NE(err.text().find("cannot write"), std::string::npos);
    EXPECT_EQ(dir.read("LINEGLOW.DCD"), before);
    EXPECT_EQ(shared.state.dcdLogState, DcdLogState::Idle);

    // The next connection goes in whole once there is room again.
    diskFreed();
    connection(100000);
    std::string text = dir.read("LINEGLOW.DCD");
    EXPECT_EQ(text.substr(0, before.size()), before);
    const std::string added = text.substr(before.size());
    EXPECT_EQ(Count(added, "Connected: "), 1u) << text;
    EXPECT_EQ(Count(added, "Disconnected: "), 1u) << text;
}

TEST_F(FullDisk, RingLineThatDoesNotFitLeavesNoHalfLine) {
    ringCall(0);
    const std::string first = dir.read("LINEGLOW.RI");
    diskHolds(first.size() + 12);
    StderrPipe err;
    ringCall(100000);
    EXPECT_EQ(dir.read("LINEGLOW.RI"), first);
}

TEST_F(FullDisk, NewLogThatCannotBeWrittenIsNotLeftEmpty) {
    diskHolds(0);
    StderrPipe err;
    ringCall(0);
    EXPECT_FALSE(dir.exists("LINEGLOW.RI"));
}

TEST_F(FullDisk, ConnectPartIsKeptWhenAnotherWriterAddedToTheLog) {
    dir.write("LINEGLOW.DCD", "");
    shared.state.connectTick = 0;
    for (std::uint32_t t : {0u, 31000u}) {
        clock.tick = t;
        log.ConnectionStep(shared, true);
    }
    {
        std::ofstream other(dir.file("LINEGLOW.DCD"), std::ios::app | std::ios::binary);
        other << "\r\nConnected: 1/1/5 09:04:00";  // a second Lineglow watching another port
    }
    const std::string both = dir.read("LINEGLOW.DCD");
    diskHolds(both.size());
    StderrPipe err;
    clock.tick = 60000;
    log.ConnectionStep(shared, false);
    EXPECT_EQ(dir.read("LINEGLOW.DCD"), both);  // nothing of the other writer is cut away
}

TEST_F(FullDisk, DiskOnTheEdgeOfFullIsReportedOncePerSpell) {
    ringCall(0);
    std::uint32_t t = 100000;
    StderrPipe edge;
    // Short lines fit and long ones do not, call after call.
    for (int call = 0; call < 20; ++call, t += 30000) {
        diskHolds(fs::file_size(dir.file("LINEGLOW.RI")) + (call % 2 == 0 ? 100 : 5));
        ringCall(t);
    }
    EXPECT_EQ(Count(edge.text(), "cannot write"), 1u);

    // After writes have succeeded for a while, a new failure is news again.
    diskFreed();
    for (int call = 0; call < 30; ++call, t += 30000) ringCall(t);
    diskHolds(fs::file_size(dir.file("LINEGLOW.RI")));
    StderrPipe again;
    ringCall(t);
    EXPECT_EQ(Count(again.text(), "cannot write"), 1u);
}

TEST(FailureSpell, EndsOnlyAfterSucceedingForAWhile) {
    FailureSpell spell;
    EXPECT_TRUE(spell.failed(0));
    EXPECT_FALSE(spell.failed(1000));
    spell.succeeded(2000);
    EXPECT_FALSE(spell.failed(3000));  // one success is not a while
    spell.succeeded(4000);
    spell.succeeded(4000 + FailureSpell::kSucceedingMs / 2);
    EXPECT_FALSE(spell.failed(4000 + FailureSpell::kSucceedingMs / 2 + 1));
    spell.succeeded(10'000'000);
    EXPECT_TRUE(spell.failed(10'000'000 + FailureSpell::kSucceedingMs));
    // Across the wrap of the tick count.
    FailureSpell wrapped;
    EXPECT_TRUE(wrapped.failed(0xFFFFF000u));
    wrapped.succeeded(0xFFFFF000u);
    EXPECT_TRUE(wrapped.failed(0xFFFFF000u + FailureSpell::kSucceedingMs));
}

}  // namespace
}  // namespace lg
