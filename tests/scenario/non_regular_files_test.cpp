// The lineglow command with special files where it expects regular ones: it never waits on
// them, says once what is wrong and goes on.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "run_binary.h"
#include "support/ini_text.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::RunLineglow;
using test::TempDir;

// Every port mapped to a file that does not exist, so that nothing of the machine is touched.
void WriteNoDevices(const TempDir& dir) {
    std::filesystem::create_directories(dir.file("win"));
    dir.write("win/SYSTEM.INI", test::DevicesSection(dir.file("no-such-device")).text());
}

TEST(SpecialFiles, FifoAsTheStartUpSoundDoesNotHangTheStart) {
    TempDir dir;
    WriteNoDevices(dir);
    std::filesystem::create_directories(dir.file("prog"));
    ASSERT_EQ(mkfifo(dir.file("prog/lineglow.wav").c_str(), 0600), 0);
    dir.write("win/LINEGLOW.INI", "[LineglowMonitor: Main]\nShow Logo at Startup=1\n");
    dir.write("run.scn", "at 500 end\n");
    auto result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                               dir.file("win"), "--progdir", dir.file("prog"), "1"});
    ASSERT_FALSE(result.hung);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(
        result.err.find("cannot play " + dir.file("prog/lineglow.wav") + ": not a regular file"),
        std::string::npos)
        << result.err;
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("prog/lineglow.wav")));  // left as it was
}

// The history's export reads the ends of both call logs for its marks.
TEST(SpecialFiles, FifoAsACallLogDoesNotHangTheHistoryExport) {
    for (const char* machine : {"sim", "host"}) {
        for (const char* log : {"LINEGLOW.RI", "LINEGLOW.DCD"}) {
            SCOPED_TRACE(std::string(machine) + " " + log);
            TempDir dir;
            WriteNoDevices(dir);
            std::filesystem::create_directories(dir.file("prog"));
            const std::string fifo = dir.file("prog/") + log;
            ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
            dir.write("win/LINEGLOW.INI", "[LineglowMonitor: Main]\nDefault Port=1\n");
            dir.write("run.scn", "at 500 history " + dir.file("out.csv") + "\nat 1000 end\n");
            auto result = RunLineglow({"--machine", machine, "--scenario", dir.file("run.scn"),
                                       "--windir", dir.file("win"), "--progdir", dir.file("prog")});
            ASSERT_FALSE(result.hung);
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("out.csv")));
            EXPECT_TRUE(std::filesystem::is_fifo(fifo));  // left as it was
        }
    }
}

// "Delete Log..." first opens the log to see that it is there.
TEST(SpecialFiles, FifoAsACallLogDoesNotHangItsDeletion) {
    for (const char* machine : {"sim", "host"}) {
        SCOPED_TRACE(machine);
        TempDir dir;
        WriteNoDevices(dir);
        std::filesystem::create_directories(dir.file("prog"));
        ASSERT_EQ(mkfifo(dir.file("prog/LINEGLOW.RI").c_str(), 0600), 0);
        dir.write("win/LINEGLOW.INI", "[LineglowMonitor: Main]\nDefault Port=1\n");
        // Setup & About, its "Loggi&ngs..." button, then "&Delete Log..." of the ring log.
        dir.write("run.scn",
                  "at 500 menu 301\nat 600 click 256\nat 700 click 234\n"
                  "at 800 ok\nat 900 cancel\nat 1000 end\n");
        auto result = RunLineglow({"--machine", machine, "--scenario", dir.file("run.scn"),
                                   "--windir", dir.file("win"), "--progdir", dir.file("prog")});
        ASSERT_FALSE(result.hung);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(
            result.out.find("MessageBox[Lineglow]: The log file LINEGLOW.RI has been deleted."),
            std::string::npos)
            << result.out;
    }
}

TEST(SpecialFiles, ScenarioThatIsNoRegularFileEndsTheRunAtOnce) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("fifo.scn").c_str(), 0600), 0);
    for (const std::string& scenario :
         {dir.path(), dir.file("fifo.scn"), std::string("/dev/zero")}) {
        for (const char* machine : {"sim", "host"}) {
            auto result = RunLineglow({"--machine", machine, "--scenario", scenario, "--windir",
                                       dir.file("win"), "--progdir", dir.file("prog")});
            ASSERT_FALSE(result.hung) << scenario;
            EXPECT_EQ(result.status, 2) << scenario;
            EXPECT_EQ(result.err,
                      scenario + ":0: cannot read the scenario file (not a regular file)\n");
        }
    }
}

}  // namespace
}  // namespace lg
