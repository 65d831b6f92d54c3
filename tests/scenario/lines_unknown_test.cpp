// The lineglow command watching a pty with nothing behind it: the pty cannot tell its modem
// lines, so their lamps show no light, the caption says "lines unknown" once, standard error
// says why once, and a "RING" or "CONNECT" on the line plays nothing and logs nothing.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "background_program.h"
#include "run_binary.h"
#include "support/ini_text.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"

namespace lg {
namespace {

using test::RunLineglow;
using test::TempDir;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(LinesUnknown, ShowNoLightAndAreSaidOnce) {
    test::PtyPair pty(test::PtySlave::NotHeld);
    ASSERT_TRUE(pty.ok());
    // What a modem would say on the line, as far as a pty can carry it.
    std::thread line([&] {
        for (int i = 0; i < 10; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            pty.send("\r\nRING\r\n\r\nCONNECT 9600\r\n");
        }
    });
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    dir.write("win/SYSTEM.INI",
              test::DevicesSection(dir.file("no-such-device")).map("COM1", pty.slaveName()).text());
    dir.write("win/LINEGLOW.INI",
              test::MainSection() +
                  test::PortSection("COM1",
                                    "NewOrientation=5\nLampLook=1\nTimer Interval=18\n"
                                    "Log RI=1\nLog DCD=1\nDCD Interval=1\nRIPlaySound=1\n"
                                    "ConnectPlaySound=1\nDisconnectPlaySound=1\n"
                                    "SPY Connect in Display=1\n"));
    dir.write("run.scn", "at 1800 snapshot " + dir.file("shot.png") + "\nat 2000 end\n");
    auto result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                               dir.file("win"), "--progdir", dir.file("prog"), "1"});
    line.join();
    ASSERT_FALSE(result.hung);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Count(result.out, "Caption: COM 1  lines unknown\n"), 1u) << result.out;
    EXPECT_EQ(Count(result.err, pty.slaveName() + " cannot tell its modem lines"), 1u)
        << result.err;
    EXPECT_EQ(result.out.find("Sound: "), std::string::npos) << result.out;
    EXPECT_FALSE(std::filesystem::exists(dir.file("prog/LINEGLOW.RI")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("prog/LINEGLOW.DCD")));

    // Layout 5, round look: the no-light image shows its cross where a dark lamp is grey.
    QImage shot(QString::fromStdString(dir.file("shot.png")));
    ASSERT_FALSE(shot.isNull());
    auto centre = [&](int column) { return shot.pixelColor(8 + 13 * column + 6, 8); };
    const QColor dark(130, 130, 130);
    for (int column : {1, 2, 6, 7, 8, 9}) {  // RI, DCD, DTR, DSR, RTS, CTS
        EXPECT_NE(centre(column), dark) << "column " << column;
        EXPECT_EQ(centre(column), centre(3)) << "column " << column;  // as OH, always no light
    }
    EXPECT_EQ(centre(4), dark);  // RD: known, and nothing was read here
    EXPECT_EQ(centre(5), dark);  // SD
}

// The history of such a pty: its traffic (a program started through lineglow-spy writes 900
// bytes to it) is recorded, and its lines are recorded as unknown.
TEST(LinesUnknown, TheHistoryKeepsTheTrafficAndTellsTheLinesAsUnknown) {
    test::PtyPair pty(test::PtySlave::NotHeld);
    ASSERT_TRUE(pty.ok());
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    std::filesystem::create_directories(dir.file("rt"));
    chmod(dir.file("rt").c_str(), 0700);
    dir.write("win/SYSTEM.INI",
              test::DevicesSection(dir.file("no-such-device")).map("COM1", pty.slaveName()).text());
    dir.write("win/LINEGLOW.INI",
              test::MainSection() +
                  test::PortSection("COM1", "Timer Interval=18\nSPY Speed in Title=1\n"));
    dir.write("run.scn", "at 9000 history " + dir.file("out.csv") + "\nat 9500 end\n");
    std::thread writer([&] {
        // Once Lineglow watches the pty, that is once its ring is there.
        for (int i = 0; i < 500 && std::filesystem::is_empty(dir.file("rt")); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        test::RunCommand(
            {"env", "XDG_RUNTIME_DIR=" + dir.file("rt"), SPY_LAUNCHER, "sh", "-c",
             "for i in 1 2 3 4 5 6 7 8 9; do dd if=/dev/zero bs=100 count=1 status=none of=" +
                 pty.slaveName() + "; sleep 0.3; done"});
    });
    auto result = RunLineglow({"--machine", "host", "--scenario", dir.file("run.scn"), "--windir",
                               dir.file("win"), "--progdir", dir.file("prog"), "1"},
                              {{"XDG_RUNTIME_DIR", dir.file("rt")}});
    writer.join();
    ASSERT_FALSE(result.hung);
    EXPECT_EQ(result.status, 0) << result.err;

    std::ifstream in(dir.file("out.csv"));
    std::string row;
    std::getline(in, row);
    EXPECT_EQ(row, "time,seconds,CTS,DSR,DCD,RI,DTR,RTS,RD bytes,TD bytes,calls");
    long sent = 0;
    int rows = 0;
    const std::regex columns(
        "[-0-9]+ [:0-9]+,1,unknown,unknown,unknown,unknown,unknown,unknown,(\\d+),(\\d+),");
    while (std::getline(in, row)) {
        std::smatch m;
        ++rows;
        ASSERT_TRUE(std::regex_match(row, m, columns)) << row;
        EXPECT_EQ(m[1], "0") << row;
        sent += std::stol(m[2]);
    }
    EXPECT_GE(rows, 7) << "a row for every second the pty was watched";
    EXPECT_EQ(sent, 900) << result.err;
}

// What the process holds open: the targets of /proc/PID/fd.
std::vector<std::string> OpenDescriptors(pid_t pid) {
    std::vector<std::string> targets;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        targets.push_back(std::filesystem::read_symlink(entry.path(), ec).string());
    }
    return targets;
}

// A pty cannot wait for line changes: the line-change thread it could not use gives its
// descriptors back, and the pty is held by the watch and by the readiness watch for its RD lamp
// alone.
TEST(LinesUnknown, TheLineChangeThreadItCannotUseGivesItsDescriptorsBack) {
    test::PtyPair pair(test::PtySlave::NotHeld);
    ASSERT_TRUE(pair.ok());
    const std::string& pty = pair.slaveName();
    TempDir dir;
    std::filesystem::create_directories(dir.file("win"));
    dir.write("win/SYSTEM.INI",
              test::DevicesSection(dir.file("no-such-device")).map("COM1", pty).text());
    dir.write("win/LINEGLOW.INI",
              test::MainSection() + test::PortSection("COM1", "Timer Interval=18\n"));
    test::BackgroundProgram lineglow(
        LINEGLOW_BINARY,
        {"--machine", "host", "--windir", dir.file("win"), "--progdir", dir.file("prog"), "1"},
        {"QT_QPA_PLATFORM=offscreen", "LINEGLOW_SOUND_DEVICE=null"});
    ASSERT_TRUE(lineglow.waitForWordAfter(pty + " cannot tell its ", std::chrono::seconds(10)));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // samples go on
    const std::vector<std::string> open = OpenDescriptors(lineglow.pid());
    EXPECT_EQ(std::count(open.begin(), open.end(), pty), 2) << "the watch and the RD watch";
    EXPECT_LE(std::count(open.begin(), open.end(), "anon_inode:[eventfd]"), 1)
        << "Qt's own wake-up, and no line-change thread's";
    EXPECT_EQ(lineglow.stop(), 0) << lineglow.err();
}

}  // namespace
}  // namespace lg
