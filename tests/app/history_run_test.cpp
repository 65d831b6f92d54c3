// The history of the watched port on the emulated PC: a scenario whose past is known (a call
// that rings, is answered, carries text and is hung up; DTR dropped and raised by the user)
// exports it as CSV with the scenario's history action, the open window is told once a second,
// and another port starts a history of its own.
#include <gtest/gtest.h>

#include <sstream>

#include "sim_rig.h"
#include "support/ini_text.h"

namespace lg {
namespace {

using test::SimRig;

const std::string kIni =
    test::MainSection(1) + test::PortSection("COM1", "Log DCD=1\nLog RI=1\nDCD Interval=1\n");

std::vector<std::string> Rows(const std::string& csv) {
    std::vector<std::string> rows;
    std::istringstream in(csv);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return rows;
}

// The row of a second ("10:00:12"); empty when there is none.
std::string RowAt(const std::vector<std::string>& rows, const std::string& clock) {
    for (const std::string& row : rows) {
        if (row.rfind("2024-05-01 " + clock + ",", 0) == 0) return row;
    }
    return {};
}

TEST(HistoryRun, AKnownCallIsExportedSecondBySecond) {
    SimRig rig;
    rig.writeIni(kIni);
    rig.run(
        "start 2024-05-01 10:00:00\n"
        "at 1000 program open COM1\n"
        "at 2000 ring COM1 2\n"
        "at 9000 program write \"ATA\\r\"\n"
        "at 13000 receive COM1 \"hello there, this is the remote end\"\n"
        "at 15000 hangup COM1\n"
        "at 20000 menu 304\n"
        "at 21000 menu 304\n"
        "at 29700 history out.csv\n"
        "at 31000 end\n");
    const std::vector<std::string> rows = Rows(rig.windir.read("out.csv"));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "time,seconds,CTS,DSR,DCD,RI,DTR,RTS,RD bytes,TD bytes,calls");
    EXPECT_EQ(rows.size(), 1u + 30u) << "a row for every second from 10:00:00 to 10:00:29";
    EXPECT_EQ(RowAt(rows, "10:00:00"), "2024-05-01 10:00:00,1,on,on,off,off,off,off,0,0,");
    EXPECT_EQ(RowAt(rows, "10:00:01"), "2024-05-01 10:00:01,1,on,on,off,off,changed,changed,0,0,")
        << "the terminal opened the port";
    EXPECT_EQ(RowAt(rows, "10:00:02"),
              "2024-05-01 10:00:02,1,on,on,off,changed,on,on,8,0,call (2 rings)")
        << "RING framed by CR LF";
    EXPECT_EQ(RowAt(rows, "10:00:03"), "2024-05-01 10:00:03,1,on,on,off,on,on,on,0,0,");
    EXPECT_EQ(RowAt(rows, "10:00:09"), "2024-05-01 10:00:09,1,on,on,off,changed,on,on,4,4,")
        << "ATA and its echo; the ringing stops";
    EXPECT_EQ(RowAt(rows, "10:00:11"), "2024-05-01 10:00:11,1,on,on,off,off,on,on,21,0,");
    EXPECT_EQ(RowAt(rows, "10:00:12"),
              "2024-05-01 10:00:12,1,on,on,changed,off,on,on,0,0,connected");
    EXPECT_EQ(RowAt(rows, "10:00:13"), "2024-05-01 10:00:13,1,on,on,on,off,on,on,35,0,");
    EXPECT_EQ(RowAt(rows, "10:00:15"),
              "2024-05-01 10:00:15,1,on,on,changed,off,on,on,14,0,disconnected")
        << "NO CARRIER";
    EXPECT_EQ(RowAt(rows, "10:00:20"), "2024-05-01 10:00:20,1,on,on,off,off,changed,on,0,0,");
    EXPECT_EQ(RowAt(rows, "10:00:21"), "2024-05-01 10:00:21,1,on,on,off,off,changed,on,0,0,");
    EXPECT_EQ(RowAt(rows, "10:00:22"), "2024-05-01 10:00:22,1,on,on,off,off,on,on,0,0,");
}

TEST(HistoryRun, TheOpenWindowIsToldOnceASecondAndAnotherPortStartsAfresh) {
    SimRig rig;
    rig.writeIni(kIni);
    rig.run(
        "start 2024-05-01 10:00:00\n"
        "at 5000 menu 303\n"
        "at 15000 menu 102\n"
        "at 20000 history com2.csv\n"
        "at 20500 end\n");
    EXPECT_EQ(rig.history.source(), nullptr) << "the program leaves the window when it ends";
    EXPECT_GE(rig.history.changes, 14);
    EXPECT_LE(rig.history.changes, 16);
    const std::vector<std::string> rows = Rows(rig.windir.read("com2.csv"));
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[1].rfind("2024-05-01 10:00:15,", 0), 0u) << rows[1];
    EXPECT_EQ(RowAt(rows, "10:00:14"), "") << "COM1's past is not COM2's";
    EXPECT_EQ(RowAt(rows, "10:00:17"), "2024-05-01 10:00:17,1,off,off,off,off,off,off,0,0,")
        << "nothing on COM2's cable";
}

TEST(HistoryRun, AnExportThatCannotBeWrittenIsSaid) {
    SimRig rig;
    rig.writeIni(kIni);
    testing::internal::CaptureStderr();
    rig.run("at 2000 history /nonexistent-folder/out.csv\nat 2500 end\n");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("lineglow: history /nonexistent-folder/out.csv: cannot write "
                        "/nonexistent-folder/out.csv: No such file or directory"),
              std::string::npos)
        << said;
}

}  // namespace
}  // namespace lg
