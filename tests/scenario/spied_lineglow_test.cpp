// Lineglow on the host machine watching a pty as COM1, with programs started through
// lineglow-spy: nothing anyone of the user's own can do to the spy ring takes Lineglow down,
// and where the runtime folder cannot be used Lineglow says so in lineglow-spy's words.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "background_program.h"
#include "support/ini_text.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using namespace std::chrono_literals;

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Lineglow watching the pty's slave as COM1; every other port mapped away from this machine's
// devices.
std::unique_ptr<test::BackgroundProgram> WatchPty(const test::TempDir& dir,
                                                  const std::string& slave,
                                                  const std::string& runtime) {
    std::filesystem::create_directories(dir.file("win"));
    dir.write("win/SYSTEM.INI",
              test::DevicesSection(dir.file("no-such-device")).map("COM1", slave).text());
    dir.write("win/LINEGLOW.INI", test::MainSection());
    return std::make_unique<test::BackgroundProgram>(
        LINEGLOW_BINARY,
        std::vector<std::string>{"--machine", "host", "--windir", dir.file("win"), "--progdir",
                                 dir.file("prog"), "1"},
        std::vector<std::string>{"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + runtime});
}

template <typename Done>
bool WaitFor(Done done, std::chrono::milliseconds limit = 15s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A program through lineglow-spy, to its end: its exit status and standard error.
std::pair<int, std::string> Spied(const std::string& runtime, const std::string& command) {
    test::TempDir capture;
    pid_t pid = fork();
    if (pid == 0) {
        int err = open(capture.file("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        execl(SPY_LAUNCHER, "lineglow-spy", "sh", "-c", command.c_str(),
              static_cast<char*>(nullptr));
        _exit(126);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), capture.read("err")};
}

// Every file of the ring that the user can reach: what is in the runtime folder, and the
// memory files Lineglow holds.
std::vector<std::string> ReachableRingFiles(const std::string& runtime, pid_t lineglow) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(runtime))
        files.push_back(entry.path());
    const std::string fds = "/proc/" + std::to_string(lineglow) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds)) {
        std::error_code ec;
        auto target = std::filesystem::read_symlink(entry.path(), ec).string();
        if (target.find("lineglow-spy") != std::string::npos) files.push_back(entry.path());
    }
    return files;
}

TEST(SpiedLineglow, NothingDoneToTheRingTakesLineglowDown) {
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    test::TempDir dir;
    const std::string runtime = dir.file("rt");
    mkdir(runtime.c_str(), 0700);
    auto lineglow = WatchPty(dir, pty.slaveName(), runtime);
    ASSERT_TRUE(WaitFor([&] { return !std::filesystem::is_empty(runtime); })) << lineglow->err();
    const std::vector<std::string> files = ReachableRingFiles(runtime, lineglow->pid());
    ASSERT_FALSE(files.empty());
    for (const std::string& file : files) {
        int fd = open(file.c_str(), O_RDWR | O_NONBLOCK);
        EXPECT_TRUE(fd < 0 || ftruncate(fd, 0) != 0) << file << " was cut short";
        if (fd >= 0) close(fd);
    }
    auto [status, err] = Spied(runtime, "printf hello > " + pty.slaveName() + "; sleep 0.3");
    EXPECT_EQ(status, 0) << err;
    EXPECT_TRUE(WaitFor([&] {
        return lineglow->err().find("seeing the traffic of") != std::string::npos;
    })) << lineglow->err();
    EXPECT_EQ(pty.receive(), "hello");
    EXPECT_EQ(lineglow->stop(), 0) << lineglow->err();
}

// A runtime folder that cannot be used: Lineglow and lineglow-spy say the same line, once each.
struct FolderCase {
    const char* name;
    const char* mode;  // nullptr: XDG_RUNTIME_DIR empty
    const char* said;
};

class UnusableRuntimeFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UnusableRuntimeFolder, LineglowAndLineglowSpySayTheSameLineOnceEach) {
    const FolderCase& c = GetParam();
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    test::TempDir dir;
    std::string runtime;
    if (c.mode) {
        runtime = dir.file("rt");
        mkdir(runtime.c_str(), 0700);
        chmod(runtime.c_str(), static_cast<mode_t>(std::stoi(c.mode, nullptr, 8)));
    }
    auto lineglow = WatchPty(dir, pty.slaveName(), runtime);
    ASSERT_TRUE(WaitFor([&] { return lineglow->err().find(c.said) != std::string::npos; }))
        << lineglow->err();
    auto [status, spyErr] = Spied(runtime, "printf hello > " + pty.slaveName());
    EXPECT_EQ(status, 0) << spyErr;
    EXPECT_EQ(pty.receive(), "hello");
    std::this_thread::sleep_for(1500ms);  // more samples, more looks at the port
    const std::string lineglowErr = lineglow->err();
    EXPECT_EQ(countOf(lineglowErr, c.said), 1) << lineglowErr;
    EXPECT_EQ(countOf(spyErr, c.said), 1) << spyErr;
    // The line with the program's name in front: the rest is the same.
    const std::size_t said = spyErr.find(c.said);
    ASSERT_NE(said, std::string::npos);
    const std::size_t start =
        spyErr.rfind('\n', said) == std::string::npos ? 0 : spyErr.rfind('\n', said) + 1;
    const std::string line = spyErr.substr(start, spyErr.find('\n', said) - start);
    ASSERT_EQ(line.rfind("lineglow-spy: ", 0), 0u) << spyErr;
    EXPECT_NE(lineglowErr.find("lineglow: " + line.substr(14) + "\n"), std::string::npos)
        << lineglowErr << "\nlineglow-spy said: " << line;
    EXPECT_EQ(lineglowErr.find("QStandardPaths"), std::string::npos) << "said once, by us";
    EXPECT_EQ(lineglow->stop(), 0) << lineglowErr;
    EXPECT_TRUE(!c.mode || std::filesystem::is_empty(runtime)) << "nothing made in it";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnusableRuntimeFolder,
    ::testing::Values(FolderCase{"Unset", nullptr, "XDG_RUNTIME_DIR is not set"},
                      FolderCase{"WritableByAll", "1777", "which is not yours alone"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
