// A save killed at any moment leaves the old or the new complete file, never a mixture or a
// truncated one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>

#include "platform/posix/profile_ini.h"
#include "profile_test_dir.h"

namespace lg {
namespace {

constexpr int kKeys = 300;

std::string ValueFor(int generation) {
    return "g" + std::to_string(generation) + ":" + std::string(300, '.');
}

std::string ExpectedText(int generation) {
    std::string text = "[big]\n";
    for (int i = 0; i < kKeys; ++i)
        text += "key" + std::to_string(i) + "=" + ValueFor(generation) + "\n";
    return text;
}

void SaveGeneration(IniProfile& profile, const std::string& ini, int generation) {
    for (int i = 0; i < kKeys; ++i) {
        profile.WritePrivateProfileString("big", "key" + std::to_string(i), ValueFor(generation),
                                          ini);
    }
    profile.Flush();
}

// The generation whose complete text the file holds, or -1.
int GenerationIn(const std::string& text) {
    const std::size_t start = text.find("=g");
    if (start == std::string::npos) return -1;
    const int generation = std::atoi(text.c_str() + start + 2);
    return text == ExpectedText(generation) ? generation : -1;
}

class ProfileAtomicSaveTest : public test::ProfileTestDir {};

TEST_F(ProfileAtomicSaveTest, KilledSaveLeavesOldOrNewCompleteFile) {
    const std::string ini = path("LINEGLOW.INI");
    {
        IniProfile profile(dir());
        SaveGeneration(profile, ini, 0);
    }
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    int newest = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IniProfile profile(dir());
            for (int generation = 1; generation < 1000000; ++generation) {
                SaveGeneration(profile, ini, generation);
            }
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const int generation = GenerationIn(readFile("LINEGLOW.INI"));
        ASSERT_GE(generation, 0) << "round " << round << ": the file is incomplete";
        newest = std::max(newest, generation);
    }
    EXPECT_GT(newest, 0) << "no save completed before a kill; the test proved nothing";
}

}  // namespace
}  // namespace lg
