// Temporaries of atomic saves after crashes: a killed save leaves nothing that the next start
// cannot clear, and clearing never touches what a living writer holds or what is not ours.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/posix/locked_temporary.h"
#include "platform/posix/profile_ini.h"
#include "profile_test_dir.h"

namespace lg {
namespace {

namespace fs = std::filesystem;

class StaleTemporariesTest : public test::ProfileTestDir {
  protected:
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    void makeFile(const std::string& name, int ageSeconds = 0) {
        writeFile(name, "leftover");
        if (ageSeconds > 0) {
            struct timespec times[2];
            ::clock_gettime(CLOCK_REALTIME, &times[0]);
            times[0].tv_sec -= ageSeconds;
            times[1] = times[0];
            ::utimensat(AT_FDCWD, path(name).c_str(), times, 0);
        }
    }
};

// A process that holds a file's lock, as a writer in the middle of a save does.
class LockHolder {
  public:
    explicit LockHolder(const std::string& path) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            int fd = ::open(path.c_str(), O_RDONLY);
            ::flock(fd, LOCK_EX);
            (void)!::write(ready[1], "x", 1);
            ::pause();
            ::_exit(0);
        }
        char byte;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolder() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

  private:
    pid_t pid_ = -1;
};

TEST_F(StaleTemporariesTest, OnlyUnheldLeftoversOfOursAreRemoved) {
    makeFile(".LINEGLOW.INI.ab12CD");        // a writer died after naming it
    makeFile(".LINEGLOW.INI.held00");        // a writer is in the middle of its save
    makeFile(".LINEGLOW.INI.young0~");       // a birth name that may not be locked yet
    makeFile(".LINEGLOW.INI.old000~", 120);  // a birth name long left behind
    makeFile(".LINEGLOW.INI.abc12");         // not our pattern
    makeFile(".LINEGLOW.INI.abc12-x");       // not our pattern
    makeFile(".SYSTEM.INI.ab12CD");          // another file's temporary
    makeFile("LINEGLOW.INI");
    fs::create_directory(path(".LINEGLOW.INI.dir000"));
    fs::create_symlink(path("LINEGLOW.INI"), path(".LINEGLOW.INI.link00"));
    LockHolder writer(path(".LINEGLOW.INI.held00"));

    RemoveStaleTemporaries(dir(), "LINEGLOW.INI");
    EXPECT_EQ(entries(), (std::vector<std::string>{".LINEGLOW.INI.abc12", ".LINEGLOW.INI.abc12-x",
                                                   ".LINEGLOW.INI.dir000", ".LINEGLOW.INI.held00",
                                                   ".LINEGLOW.INI.link00", ".LINEGLOW.INI.young0~",
                                                   ".SYSTEM.INI.ab12CD", "LINEGLOW.INI"}));
}

TEST_F(StaleTemporariesTest, KilledSavesLeaveNothingAfterTheNextStart) {
    const std::string ini = path("LINEGLOW.INI");
    std::mt19937 random(54321);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    for (int round = 0; round < 150; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IniProfile profile(dir());
            for (int generation = 1;; ++generation) {
                profile.WritePrivateProfileString("LineglowMonitor: Main", "Default Port",
                                                  std::to_string(generation % 1000), ini);
                profile.Flush();
            }
        }
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    {
        IniProfile profile(dir());
        profile.GetPrivateProfileInt("LineglowMonitor: Main", "Default Port", 0, ini);
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"LINEGLOW.INI"}));
}

TEST_F(StaleTemporariesTest, SaveIsLockedWhileItRunsAndLeavesNoTemporary) {
    const std::string ini = path("LINEGLOW.INI");
    std::string error;
    auto temp = LockedTemporary::Create(dir(), "LINEGLOW.INI", 0644, true, &error);
    ASSERT_TRUE(temp) << error;
    ASSERT_EQ(::write(temp->fd(), "[a]\n", 4), 4);
    ASSERT_TRUE(temp->Name(&error)) << error;
    // Named now, and still held: another start must leave it alone.
    RemoveStaleTemporaries(dir(), "LINEGLOW.INI");
    EXPECT_EQ(entries().size(), 1u);
    ASSERT_TRUE(temp->RenameOver(ini, &error)) << error;
    EXPECT_EQ(entries(), (std::vector<std::string>{"LINEGLOW.INI"}));
    EXPECT_EQ(readFile("LINEGLOW.INI"), "[a]\n");
}

}  // namespace
}  // namespace lg
