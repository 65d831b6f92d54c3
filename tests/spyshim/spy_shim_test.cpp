// The preloaded library inside a real program that exchanges known patterns of many sizes
// with the far end of a pty: with no Lineglow, with one that reads the ring, with one whose
// ring is full, and with one that stops halfway. The program's data and results are always
// what they would be without the library, nothing blocks it, and it keeps no descriptor and
// no mapping that it did not have (a live ring stays mapped while its reader is there).
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "spy_rig.h"
#include "support/pty_pair.h"

namespace lg {
namespace {

namespace ring = spyring;

// The pattern program, started through lineglow-spy.
class SpiedProgram {
  public:
    SpiedProgram(const std::string& runtimeDir, const std::string& port) {
        int in[2], out[2];
        EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
            execl(SPY_LAUNCHER, "lineglow-spy", PATTERN_PROGRAM, port.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        output_ = fdopen(out[0], "r");
    }
    ~SpiedProgram() {
        if (output_) fclose(output_);
        if (input_ >= 0) close(input_);
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    std::string line() {
        char buffer[256] = {};
        return fgets(buffer, sizeof buffer, output_) ? buffer : "";
    }
    void goOn() { (void)!write(input_, "go\n", 3); }
    int exitStatus() {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    FILE* output_ = nullptr;
    bool waited_ = false;
};

struct Report {
    std::string word;
    std::size_t bytes = 0;
    int descriptors = -1;
    int mappings = -1;
    int errnoKept = -1;
};

Report parse(const std::string& line) {
    std::istringstream in(line);
    Report r;
    in >> r.word;
    if (r.word == "done") in >> r.bytes;
    in >> r.descriptors >> r.mappings;
    if (r.word == "done") in >> r.errnoKept;
    return r;
}

enum class Lineglow { None, Reading, FullRing, StopsHalfway };

struct ShimCase {
    const char* name;
    Lineglow lineglow;
    int mappingsAtHalf;
    int mappingsAtEnd;
};

class SpyShimTest : public ::testing::TestWithParam<ShimCase> {};

TEST_P(SpyShimTest, TheProgramRunsAsItWouldWithoutTheLibrary) {
    const ShimCase& c = GetParam();
    test::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    test::TempDir runtime;
    chmod(runtime.path().c_str(), 0700);
    std::unique_ptr<test::Reader> reader;
    if (c.lineglow != Lineglow::None) {
        reader = test::ReaderFor(runtime.path(), pty.slaveName(), c.lineglow != Lineglow::FullRing);
        ASSERT_TRUE(reader);
    }
    test::FarEnd echo(pty.master(), true);
    SpiedProgram program(runtime.path(), pty.slaveName());

    Report half = parse(program.line());
    EXPECT_EQ(half.word, "half");
    EXPECT_EQ(half.descriptors, 2);  // its port and the copy of it, nothing of ours
    EXPECT_EQ(half.mappings, c.mappingsAtHalf);
    if (c.lineglow == Lineglow::StopsHalfway) reader->stop();
    program.goOn();
    Report done = parse(program.line());
    EXPECT_EQ(program.exitStatus(), 0) << "a byte came back wrong";
    EXPECT_EQ(done.word, "done");
    EXPECT_EQ(done.descriptors, 0);
    EXPECT_EQ(done.mappings, c.mappingsAtEnd);
    EXPECT_EQ(done.errnoKept, 1);

    const std::string sent = echo.sent();
    EXPECT_EQ(done.bytes, sent.size());
    if (c.lineglow == Lineglow::Reading) {
        // Every byte the program moved on the port, in order, once; nothing else.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(reader->taken(ring::kWrite) == sent);
        EXPECT_TRUE(reader->taken(ring::kRead) == sent);
        EXPECT_EQ(reader->lost(), 0u);
    }
    if (c.lineglow == Lineglow::FullRing) {
        EXPECT_GT(reader->lost(), 0u);
    }
    if (c.lineglow == Lineglow::StopsHalfway) {
        EXPECT_LT(reader->taken(ring::kWrite).size(), sent.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Lineglows, SpyShimTest,
                         ::testing::Values(ShimCase{"NoLineglow", Lineglow::None, 0, 0},
                                           ShimCase{"LineglowReading", Lineglow::Reading, 1, 1},
                                           ShimCase{"RingFull", Lineglow::FullRing, 1, 1},
                                           ShimCase{"LineglowStopsHalfway", Lineglow::StopsHalfway,
                                                    1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// What lineglow-spy says, and what it leaves to the program.
struct LauncherResult {
    int status = -1;
    std::string out;
    std::string err;
};

// The runtime folder of a session: the user's alone.
const char* sessionFolder() {
    static test::TempDir dir;
    static const std::string path = test::PrivateFolder(dir);
    return path.c_str();
}

LauncherResult launch(const std::vector<std::string>& args,
                      const char* runtimeDir = sessionFolder()) {
    test::TempDir capture;
    std::string outPath = capture.file("out"), errPath = capture.file("err");
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        if (runtimeDir) {
            setenv("XDG_RUNTIME_DIR", runtimeDir, 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        std::vector<char*> argv{const_cast<char*>(SPY_LAUNCHER)};
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(SPY_LAUNCHER, argv.data());
        _exit(126);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    LauncherResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = capture.read("out");
    r.err = capture.read("err");
    return r;
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(LineglowSpy, SaysOnceWhatItCannotSeeAndStillRunsTheProgram) {
    LauncherResult seen = launch({"sh", "-c", "echo $LD_PRELOAD; exit 3"});
    EXPECT_EQ(seen.status, 3);
    EXPECT_EQ(seen.err, "");
    EXPECT_NE(seen.out.find("liblineglow-spy.so"), std::string::npos) << seen.out;

    LauncherResult statically = launch({STATIC_PROGRAM});
    EXPECT_EQ(statically.status, 7);
    EXPECT_EQ(statically.out, "static program ran\n");
    EXPECT_EQ(countOf(statically.err, "is statically linked"), 1) << statically.err;

    test::TempDir dir;
    std::string setuidCopy = dir.file("setuid-program");
    std::filesystem::copy_file(PATTERN_PROGRAM, setuidCopy);
    chmod(setuidCopy.c_str(), 04755);
    LauncherResult privileged = launch({setuidCopy});
    EXPECT_EQ(privileged.status, 2);  // the pattern program's own answer to no arguments
    EXPECT_EQ(countOf(privileged.err, "starts with other rights"), 1) << privileged.err;
}

// A runtime folder where the traffic cannot meet Lineglow: said once, the program still runs.
struct FolderCase {
    const char* name;
    const char* mode;  // of the folder; nullptr: XDG_RUNTIME_DIR unset
    bool otherOwner;
    const char* said;
};

class LineglowSpyFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(LineglowSpyFolder, SaysOnceThatTheTrafficCannotReachLineglow) {
    const FolderCase& c = GetParam();
    if (c.otherOwner && geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder away";
    }
    test::TempDir dir;
    const std::string folder = test::PrivateFolder(dir);
    if (c.mode) chmod(folder.c_str(), static_cast<mode_t>(std::stoi(c.mode, nullptr, 8)));
    if (c.otherOwner) {
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    }
    LauncherResult run = launch({"sh", "-c", "exit 3"}, c.mode ? folder.c_str() : nullptr);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(countOf(run.err, "lineglow-spy: "), 1) << run.err;
    EXPECT_EQ(countOf(run.err, c.said), 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, LineglowSpyFolder,
    ::testing::Values(
        FolderCase{"Unset", nullptr, false, "XDG_RUNTIME_DIR is not set, so the traffic"},
        FolderCase{"WritableByAll", "1777", false, "which is not yours alone"},
        FolderCase{"ReadableByTheGroup", "0750", false, "mode 0750; it must be yours, mode 0700"},
        FolderCase{"AnotherUsers", "0700", true, "(owner uid 65534, mode 0700;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineglowSpy, RefusesWhatItCannotStart) {
    LauncherResult none = launch({});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("Usage: lineglow-spy COMMAND"), std::string::npos);
    LauncherResult missing = launch({"no-such-command-here"});
    EXPECT_EQ(missing.status, 127);
    EXPECT_EQ(missing.err, "lineglow-spy: no-such-command-here: command not found\n");
    LauncherResult help = launch({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("lineglow-spy minicom -D /dev/ttyUSB0"), std::string::npos);
}

}  // namespace
}  // namespace lg
