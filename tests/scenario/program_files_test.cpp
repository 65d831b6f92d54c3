// The sounds that the lineglow command puts beside itself: whole or not at all on a full disk,
// a copy cut short is finished later, and the user's own files are left alone.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "run_binary.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const char* const kSounds[] = {"lineglow.wav", "ring.wav", "connect.wav", "disconnect.wav"};

std::string Shipped(const char* name) {
    std::ifstream in(std::string(LINEGLOW_SOURCE_DIR) + "/src/resources/sounds/" + name,
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Args(const TempDir& dir) {
    return {"--scenario",    dir.file("run.scn"), "--windir",
            dir.file("win"), "--progdir",         dir.file("prog")};
}

// The lineglow command on a disk that holds files of at most fileLimit bytes.
int RunOnSmallDisk(const std::vector<std::string>& args, rlim_t fileLimit) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::signal(SIGXFSZ, SIG_IGN);  // kept across exec: writes fail as on a full disk
        rlimit limit{fileLimit, fileLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::vector<std::string> copies = args;
        std::string program = LINEGLOW_BINARY;
        std::vector<char*> argv{program.data()};
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramFiles, FullDiskLeavesNoCutCopyAndTheNextStartFinishesThem) {
    TempDir dir;
    dir.write("run.scn", "at 0 end\n");
    // Room for the two small sounds only.
    RunOnSmallDisk(Args(dir), 30000);
    for (const char* name : kSounds) {
        const std::string path = dir.file(std::string("prog/") + name);
        if (fs::exists(path)) {
            EXPECT_EQ(dir.read(std::string("prog/") + name), Shipped(name));
        }
    }
    EXPECT_FALSE(fs::exists(dir.file("prog/lineglow.wav")));
    for (const auto& entry : fs::directory_iterator(dir.file("prog"))) {
        EXPECT_EQ(entry.path().filename().string().rfind(".", 0), std::string::npos)
            << "a temporary was left: " << entry.path();
    }

    // A copy cut short by an earlier program is finished too.
    const std::string ring = Shipped("ring.wav");
    dir.write("prog/ring.wav", ring.substr(0, 1000));
    auto result = test::RunLineglow(Args(dir));
    EXPECT_EQ(result.status, 0) << result.err;
    for (const char* name : kSounds)
        EXPECT_EQ(dir.read(std::string("prog/") + name), Shipped(name));
}

TEST(ProgramFiles, TheUsersOwnFilesAreLeftAlone) {
    TempDir dir;
    dir.write("run.scn", "at 0 end\n");
    fs::create_directories(dir.file("prog"));
    dir.write("prog/lineglow.wav", "RIFF my own start-up sound");
    ASSERT_EQ(::mkfifo(dir.file("prog/ring.wav").c_str(), 0600), 0);
    fs::create_directory(dir.file("prog/connect.wav"));
    auto result = test::RunLineglow(Args(dir));
    ASSERT_FALSE(result.hung);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(dir.read("prog/lineglow.wav"), "RIFF my own start-up sound");
    EXPECT_TRUE(fs::is_fifo(dir.file("prog/ring.wav")));
    EXPECT_TRUE(fs::is_directory(dir.file("prog/connect.wav")));
    EXPECT_EQ(dir.read("prog/disconnect.wav"), Shipped("disconnect.wav"));
}

}  // namespace
}  // namespace lg
