#include "platform/posix/directories.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "profile_test_dir.h"

namespace lg {
namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class EnvironmentGuard {
  public:
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentGuard() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DirectoriesTest, FollowTheXdgVariablesThenHome) {
    struct Case {
        const char* configHome;
        const char* dataHome;
        std::string windir;
        std::string progdir;
    };
    const Case cases[] = {
        {"/cfg", "/data", "/cfg/lineglow", "/data/lineglow"},
        {nullptr, nullptr, "/home/u/.config/lineglow", "/home/u/.local/share/lineglow"},
        {"", "", "/home/u/.config/lineglow", "/home/u/.local/share/lineglow"},
        {"relative", "relative", "/home/u/.config/lineglow", "/home/u/.local/share/lineglow"},
    };
    for (const Case& c : cases) {
        EnvironmentGuard env;
        env.set("HOME", "/home/u");
        env.set("XDG_CONFIG_HOME", c.configHome);
        env.set("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(DefaultWindowsDirectory(), c.windir);
        EXPECT_EQ(DefaultProgramDirectory(), c.progdir);
    }
}

TEST(DirectoriesTest, ModulePathArithmeticGivesTheDirectoryAndTheRingLog) {
    for (const std::string progdir : {"/data/lineglow", "/data/lineglow/"}) {
        const std::string module = ModuleFileNameFor(progdir);
        EXPECT_EQ(module, "/data/lineglow/LINEGLOW.EXE");
        EXPECT_EQ(module.substr(0, module.size() - 13), "/data/lineglow");
        EXPECT_EQ(module.substr(0, module.size() - 3) + "RI", "/data/lineglow/LINEGLOW.RI");
    }
}

class EnsureDirectoryTest : public test::ProfileTestDir {};

TEST_F(EnsureDirectoryTest, CreatesMissingParentsAndAcceptsExistingOnes) {
    std::string error;
    EXPECT_TRUE(EnsureDirectory(path("a/b/c"), &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(path("a/b/c")));
    EXPECT_TRUE(EnsureDirectory(path("a/b/c"), &error)) << error;
}

TEST_F(EnsureDirectoryTest, FailsWithTheReasonWhenAFileIsInTheWay) {
    writeFile("file", "x");
    std::string error;
    EXPECT_FALSE(EnsureDirectory(path("file/sub"), &error));
    EXPECT_EQ(error, "cannot create " + path("file/sub") + ": Not a directory");
    EXPECT_FALSE(EnsureDirectory(path("file"), &error));
}

TEST(TemporaryDirectoryTest, IsNewEachTimeAndUnderTmpdir) {
    const std::string base = MakeTemporaryDirectory("lineglow-base-");
    ASSERT_FALSE(base.empty());
    {
        EnvironmentGuard env;
        env.set("TMPDIR", base.c_str());
        const std::string a = MakeTemporaryDirectory("demo-");
        const std::string b = MakeTemporaryDirectory("demo-");
        EXPECT_NE(a, b);
        EXPECT_EQ(a.rfind(base + "/demo-", 0), 0u) << a;
        EXPECT_TRUE(std::filesystem::is_directory(a));
    }
    std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace lg
