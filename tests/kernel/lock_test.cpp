// Another program holds ttyS1 with a UUCP lock file, as terminal programs do: the summary names
// it (a lock whose process has ended is called stale), Lineglow's lamps keep following the
// port's lines through its watch while the lock stands, and Lineglow's own use of the port (the
// modem init string) waits for the port to be free.
#include <gtest/gtest.h>

#include <linux/serial.h>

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
        const char* says;       // with the lock's owner for %1 and this test for %2
    };
    const Case cases[] = {
        // The lock's owner does not have the port open itself, so it has no name here.
        {"locked and open", true, true, nullptr, "locked by a program (pid %1); open in %2"},
        {"open without a lock", true, false, nullptr, "open in %2"},
        {"stale lock", false, false, "    999999\n", "stale lock of pid 999999, which has ended"},
        {"nobody", false, false, nullptr, "free"},
    };
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    dir.write("win/SYSTEM.INI", GuestSystemIni());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Holder terminal({.lock = c.lock});
        std::string says = c.says;
        if (const std::size_t at = says.find("%1"); at != std::string::npos)
            says.replace(at, 2, std::to_string(terminal.lockOwner()));
        if (const std::size_t at = says.find("%2"); at != std::string::npos)
            says.replace(at, 2, self);
        if (!c.hold) terminal.release();
        const std::string lockFile = "/var/lock/LCK..ttyS1";
        if (c.staleLock) {
            std::FILE* file = std::fopen(lockFile.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fputs(c.staleLock, file);
            std::fclose(file);
        }
        ProgramResult result = RunLineglow(
            {"--summary", "--windir", dir.file("win"), "--progdir", dir.file("prog"), "1"});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(UseOfTtyS1(result.out), says) << result.out;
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

// The modem init string at start-up opens the port itself, with a lock file of its own: refused
// while a terminal program holds the lock (its lock stays), sent once the port is free.
TEST(LockedPort, TheModemInitWaitsForAFreePort) {
    if (!Cable::Present()) GTEST_SKIP() << "runs in the kernel rig's guest";
    struct Case {
        const char* what;
        bool locked;
        bool sent;
    };
    for (const Case& c : {Case{"locked", true, false}, Case{"free", false, true}}) {
        SCOPED_TRACE(c.what);
        Holder terminal({.lock = c.locked});
        ASSERT_TRUE(terminal.ok());
        serial_icounter_struct before{};
        ASSERT_EQ(::ioctl(terminal.fd(), TIOCGICOUNT, &before), 0);
        GuestProgram program;
        program.writeSystemIni(GuestSystemIni());
        program.writeIni(GuestIni("InitModem=1\nModemInitString=ATZ\n"));
        program.run([](GuestProgram& p) { p.waitForFirstSample(); });
        serial_icounter_struct after{};
        ASSERT_EQ(::ioctl(terminal.fd(), TIOCGICOUNT, &after), 0);
        EXPECT_EQ(after.tx != before.tx, c.sent) << "bytes sent: " << after.tx - before.tx;
        bool refused = false;
        for (const std::string& line : program.transcriptLines())
            refused = refused ||
                      line.find("Modem Initialization at Startup Failed!") != std::string::npos;
        EXPECT_EQ(refused, !c.sent);
        if (c.locked) {
            EXPECT_TRUE(std::filesystem::exists("/var/lock/LCK..ttyS1"))
                << "the holder's lock stays";
        }
        terminal.release();
        EXPECT_FALSE(std::filesystem::exists("/var/lock/LCK..ttyS1")) << "no lock left behind";
    }
}

}  // namespace
}  // namespace lg::test
