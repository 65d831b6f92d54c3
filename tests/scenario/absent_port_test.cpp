// The lineglow command on the Linux machine with COM1 mapped to something that is no serial
// port: it says so once on standard error and in its caption, and goes on.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "run_binary.h"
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
};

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
    std::string com1 = dir.file("com1");
    std::string make = c.make;
    if (make == "fifo") {
        ASSERT_EQ(mkfifo(com1.c_str(), 0600), 0);
    }
    if (make == "directory") std::filesystem::create_directory(com1);
    if (make == "file") dir.write("com1", "not a port\n");
    if (make == "/dev/null") com1 = "/dev/null";
    std::string none = dir.file("no-such-device");
    dir.write("win/SYSTEM.INI", "[Devices]\nCOM1=" + com1 + "\nCOM2=" + none + "\nCOM3=" + none +
                                    "\nCOM4=" + none + "\nLPT1=" + none + "\nLPT2=" + none +
                                    "\nLPT3=" + none + "\n");
    dir.write("win/LINEGLOW.INI",
              "[LineglowMonitor: Main]\nShow Logo at Startup=0\n"
              "[LineglowMonitor on COM1]\nStatus in Title=1\nTimer Interval=18\n");
    dir.write("run.scn", "at 1000 end\n");
    auto result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                               dir.file("win"), "--progdir", dir.file("prog"), "1"});
    ASSERT_FALSE(result.hung);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(std::string("Caption: ") + c.caption + "\n"), std::string::npos)
        << result.out;
    EXPECT_EQ(Count(result.err, c.said), 1u) << result.err;
    EXPECT_EQ(Count(result.err, "lineglow: COM1"), 1u) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    , AbsentPort,
    ::testing::Values(
        AbsentCase{"Missing", "nothing", "COM 1  no device", "does not exist"},
        AbsentCase{"DevNull", "/dev/null", "COM 1  not a port",
                   "/dev/null is not a serial port device"},
        AbsentCase{"Directory", "directory", "COM 1  not a port",
                   "is not a serial port device"},
        AbsentCase{"Fifo", "fifo", "COM 1  not a port", "is not a serial port device"},
        AbsentCase{"File", "file", "COM 1  not a port", "is not a serial port device"}),
    [](const ::testing::TestParamInfo<AbsentCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
