// The lineglow command on the Linux machine with COM1 mapped to something that is no serial
// port: it says so once on standard error and in its caption, and goes on. The kernel tells
// (inotify) every open of what stands there and every file made in the lock folder: what is
// no port is never locked, and opened at most once, read-only, to hear that it is no tty.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "run_binary.h"
#include "support/ini_text.h"
#include "support/node_watcher.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::RunLineglow;
using test::TempDir;

struct AbsentCase {
    const char* name;
    const char* make;  // what stands at COM1's path
    const char* caption;
    const char* said;
    int opens;  // of the node there, over the run; -1: not counted (a node the system shares)
};

constexpr const char* kLockFolder = "/var/lock";

class AbsentPort : public ::testing::TestWithParam<AbsentCase> {};

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST_P(AbsentPort, IsSaidOnceAndShownInTheCaption) {
    const AbsentCase& c = GetParam();
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    // A name of its own: the lock folder is the whole machine's.
    const std::string nodeName = "com1-" + std::to_string(getpid());
    std::string com1 = dir.file(nodeName);
    std::string make = c.make;
    if (make == "fifo") {
        ASSERT_EQ(mkfifo(com1.c_str(), 0600), 0);
    }
    if (make == "directory") std::filesystem::create_directory(com1);
    if (make == "file") dir.write(nodeName, "not a port\n");
    if (make == "/dev/null") com1 = "/dev/null";
    if (make == "null node" && mknod(com1.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device node here";
    dir.write("win/SYSTEM.INI",
              test::DevicesSection(dir.file("no-such-device")).map("COM1", com1).text());
    dir.write(
        "win/LINEGLOW.INI",
        test::MainSection() + test::PortSection("COM1", "Status in Title=1\nTimer Interval=18\n"));
    // Long enough for the once-a-second looks at a device that could not be watched.
    dir.write("run.scn", "at 3500 end\n");
    const std::string lockName = "LCK.." + std::filesystem::path(com1).filename().string();
    test::NodeWatcher watcher(com1, kLockFolder, lockName);
    ASSERT_TRUE(watcher.ok());
    auto result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                               dir.file("win"), "--progdir", dir.file("prog"), "1"});
    ASSERT_FALSE(result.hung);
    watcher.finish();
    if (c.opens >= 0) {
        EXPECT_EQ(watcher.opens(), c.opens) << "opens of " << com1;
    }
    // The system's /dev/null has a lock name that other programs may use (NullDevice stands
    // in for it with a name of its own).
    if (make != "/dev/null") {
        EXPECT_EQ(watcher.filesMade(), 0)
            << "lock files " << lockName << " made in " << kLockFolder;
    }
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(std::string("Caption: ") + c.caption + "\n"), std::string::npos)
        << result.out;
    EXPECT_EQ(Count(result.err, c.said), 1u) << result.err;
    EXPECT_EQ(Count(result.err, "lineglow: COM1"), 1u) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    , AbsentPort,
    ::testing::Values(
        AbsentCase{"Missing", "nothing", "COM 1  no device", "does not exist", -1},
        AbsentCase{"DevNull", "/dev/null", "COM 1  not a port",
                   "/dev/null is not a serial port device", -1},
        AbsentCase{"NullDevice", "null node", "COM 1  not a port", "is not a serial port device",
                   1},
        AbsentCase{"Directory", "directory", "COM 1  not a port", "is not a serial port device", 0},
        AbsentCase{"Fifo", "fifo", "COM 1  not a port", "is not a serial port device", 0},
        AbsentCase{"File", "file", "COM 1  not a port", "is not a serial port device", 0}),
    [](const ::testing::TestParamInfo<AbsentCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
