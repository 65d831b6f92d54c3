// Another program holds ttyS1 with a UUCP lock file, as terminal programs do: the summary names
// it (a lock whose process has ended is called stale), and Lineglow's lamps keep following the
// port's lines through its watch while the lock stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "guest_holder.h"
#include "guest_ports.h"
#include "guest_program.h"
#include "run_binary.h"
#include "support/temp_dir.h"

namespace lg::test {
namespace {

using namespace std::chrono_literals;

std::string UseOfTtyS1(const std::string& summary) {
    const std::string entry = "\nttyS1  /dev/ttyS1  COM1\n";
    const std::size_t at = summary.find(entry);
    if (at == std::string::npos) return {};
    const std::size_t uart = summary.find('\n', at + entry.size());
    const std::size_t end = summary.find('\n', uart + 1);
    std::string use = summary.substr(uart + 1, end - uart - 1);
    return use.substr(use.find_first_not_of(' '));
}

TEST(LockedPort, TheSummaryTellsWhoHasIt) {
    if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
    const std::string self = "test_kernel (pid " + std::to_string(::getpid()) + ")";
    struct Case {
        const char* what;
        bool hold;
        bool lock;
        const char* staleLock;  // a lock file of a process that has ended
        std::string says;
    };
    const Case cases[] = {
        {"locked and open", true, true, nullptr, "locked by " + self + "; open in " + self},
        {"open without a lock", true, false, nullptr, "open in " + self},
        {"stale lock", false, false, "    999999\n", "stale lock of pid 999999, which has ended"},
        {"nobody", false, false, nullptr, "free"},
    };
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    dir.write("win/SYSTEM.INI", GuestSystemIni());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Holder terminal({.lock = c.lock});
        if (!c.hold) terminal.release();
        const std::string lockFile = "/var/lock/LCK..ttyS1";
        if (c.staleLock) {
            std::FILE* file = std::fopen(lockFile.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fputs(c.staleLock, file);
            std::fclose(file);
        }
        ProgramResult result = RunLineglow({"--summary", "--windir", dir.file("win"),
                                            "--progdir", dir.file("prog"), "1"});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(UseOfTtyS1(result.out), c.says) << result.out;
        if (c.staleLock) std::filesystem::remove(lockFile);
    }
}

TEST(LockedPort, LampsFollowTheHoldersLines) {
    if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
    ASSERT_TRUE(Cable::Set({}));
    Holder terminal({.lock = true});
    ASSERT_TRUE(terminal.ok());
    GuestProgram program;
    program.writeSystemIni(GuestSystemIni());
    program.writeIni(GuestIni());
    program.run([](GuestProgram& p) {
        p.waitForFirstSample();
        for (const Cable::Levels& levels :
             {Cable::Levels{true, true, true, false}, Cable::Levels{true, true, false, false}}) {
            const auto since = std::chrono::steady_clock::now();
            ASSERT_TRUE(Cable::Set(levels));
            EXPECT_TRUE(p.waitForPaint(
                since,
                [&](const PaintedLamps& l) {
                    return l.cts == levels.cts && l.dsr == levels.dsr && l.dcd == levels.dcd;
                },
                3000ms));
        }
    });
    ASSERT_TRUE(Cable::Set({}));
}

}  // namespace
}  // namespace lg::test
