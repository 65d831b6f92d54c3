// The lineglow command on an X server with openbox, its COM1 on the emulated modem of
// --modem-pty: every window and dialog of the program is opened from the keyboard in turn (Setup
// & About, General Options, Loggings and its message box, the Comm Port Summary, Layouts &
// Sounds with the colour dialog and Select Sound, the help window, the Device dialog, History
// and the file dialog of its export), and all the while the program goes on sampling: the
// history exported at the end has a row for every second of the walk, the ring that came while
// the export's file dialog was open is in it, and the ring of the start reached the call log.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "running_program.h"
#include "support/ini_text.h"
#include "x_session.h"

namespace lg {
namespace {

using test::XSession;

// "2024-05-01 10:00:12,..." -> seconds since the epoch (local time); -1 for another line.
long long RowSecond(const std::string& row) {
    std::tm tm{};
    std::istringstream in(row);
    in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
    if (in.fail()) return -1;
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}

class DialogsKeepSampling : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!session.missing().empty()) GTEST_SKIP() << session.missing();
        for (const char* folder : {"win", "prog", "run"}) {
            std::filesystem::create_directories(session.dir().file(folder));
        }
        std::filesystem::permissions(session.dir().file("run"), std::filesystem::perms::owner_all);
        // COM1 is left out: --modem-pty puts it on the emulated modem's pty.
        session.dir().write(
            "win/SYSTEM.INI",
            test::DevicesSection(session.dir().file("no-such-device")).leaveOut("COM1").text());
        session.dir().write(
            "win/LINEGLOW.INI",
            test::MainSection(1) + test::PortSection("COM1",
                                                     "Window Position X=900\n"
                                                     "Window Position Y=60\nLog RI=1\n"));
    }

    // The window whose name starts with prefix (or is name, when exact), once it is there; it is
    // made the active one.
    xcb_window_t named(const std::string& prefix, bool exact) {
        if (!exact) return session.clientNamed(prefix);
        for (xcb_window_t window : session.clients())
            if (session.nameOf(window) == prefix) return window;
        return XCB_NONE;
    }
    xcb_window_t opened(const std::string& prefix, bool exact = false) {
        xcb_window_t window = XCB_NONE;
        session.waitFor([&] { return (window = named(prefix, exact)) != XCB_NONE; });
        if (window != XCB_NONE) {
            session.xdotool({"windowactivate", "--sync", std::to_string(window)});
            std::this_thread::sleep_for(std::chrono::milliseconds(kDwellMs));
        }
        return window;
    }
    bool closed(const std::string& prefix, bool exact = false) {
        return session.waitFor([&] { return named(prefix, exact) == XCB_NONE; });
    }
    void key(const std::string& keys) { session.xdotool({"key", keys}); }
    void ring() {
        std::ofstream fifo(fifoPath);
        fifo << "ring 1\n";
    }
    std::string log() { return session.log("lineglow"); }

    static constexpr int kDwellMs = 1500;  // how long each dialog stays open
    XSession session;
    std::string fifoPath;
};

TEST_F(DialogsKeepSampling, WhileEveryWindowAndDialogIsOpen) {
    session.start({LINEGLOW_BINARY, "--modem-pty", "--windir", session.dir().file("win"),
                   "--progdir", session.dir().file("prog")},
                  {"QT_QPA_PLATFORM=xcb", "LINEGLOW_SOUND_DEVICE=null",
                   "XDG_RUNTIME_DIR=" + session.dir().file("run")});
    const xcb_window_t panel = opened("COM 1");
    ASSERT_NE(panel, XCB_NONE) << log();
    ASSERT_TRUE(session.waitFor([&] {
        for (const auto& entry : std::filesystem::directory_iterator(session.dir().file("run"))) {
            if (entry.path().filename().string().rfind("lineglow-modem-", 0) == 0) {
                fifoPath = entry.path();
                return true;
            }
        }
        return false;
    })) << log();
    const std::string panelId = std::to_string(panel);
    ring();  // logged 10 s after it, while the dialogs are open

    key("shift+F10");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    key("s");
    const std::string setup = "Lineglow - Setup & About";
    ASSERT_NE(opened(setup), XCB_NONE) << log();
    key("alt+p");
    ASSERT_NE(opened("General Options"), XCB_NONE);
    key("Escape");
    ASSERT_TRUE(closed("General Options"));
    opened(setup);
    key("alt+n");
    ASSERT_NE(opened("Loggings"), XCB_NONE);
    key("alt+d");  // no ring log yet: a message box says so
    ASSERT_NE(opened("Lineglow", true), XCB_NONE);
    key("Return");
    ASSERT_TRUE(closed("Lineglow", true));
    opened("Loggings");
    key("Escape");
    ASSERT_TRUE(closed("Loggings"));
    opened(setup);
    key("alt+y");
    ASSERT_NE(opened("Summary of Communication Ports"), XCB_NONE);
    key("Escape");
    ASSERT_TRUE(closed("Summary of Communication Ports"));
    // "Layout && Sounds..." has no letter: two Tabs back from the summary's button.
    opened(setup);
    key("shift+Tab");
    key("shift+Tab");
    key("space");
    ASSERT_NE(opened("Layouts & Sounds"), XCB_NONE) << log();
    key("alt+a");
    ASSERT_NE(opened("Select Color"), XCB_NONE);
    key("Escape");
    ASSERT_TRUE(closed("Select Color"));
    opened("Layouts & Sounds");
    key("alt+s");
    ASSERT_NE(opened("Select a WAV-file"), XCB_NONE);
    key("Escape");
    ASSERT_TRUE(closed("Select a WAV-file"));
    opened("Layouts & Sounds");
    key("Escape");
    ASSERT_TRUE(closed("Layouts & Sounds"));
    opened(setup);
    key("alt+u");
    ASSERT_NE(opened("Lineglow Help"), XCB_NONE);
    key("Escape");
    ASSERT_TRUE(closed("Lineglow Help"));
    opened(setup);
    key("Escape");
    ASSERT_TRUE(closed(setup));

    session.xdotool({"windowactivate", "--sync", panelId});
    key("shift+F10");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    key("e");
    ASSERT_NE(opened("Device of COM1"), XCB_NONE);
    key("Escape");
    ASSERT_TRUE(closed("Device of COM1"));

    session.xdotool({"windowactivate", "--sync", panelId});
    key("shift+F10");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    key("h");
    ASSERT_NE(opened("Lineglow History"), XCB_NONE);
    key("alt+e");
    ASSERT_NE(opened("Export the history"), XCB_NONE);
    const long long ringAt = static_cast<long long>(std::time(nullptr));
    ring();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const std::string csv = session.dir().file("history.csv");
    key("ctrl+a");
    session.xdotool({"type", "--delay", "10", csv});
    key("Return");
    ASSERT_TRUE(closed("Export the history"));
    ASSERT_TRUE(session.waitFor([&] { return std::filesystem::exists(csv); })) << log();

    std::ifstream rows(csv);
    std::string row;
    std::getline(rows, row);  // the heading
    long long previous = -1;
    int gaps = 0;
    bool rangWhileOpen = false;
    while (std::getline(rows, row)) {
        const long long second = RowSecond(row);
        if (second < 0) continue;
        if (previous >= 0 && second != previous + 1) {
            ++gaps;
            ADD_FAILURE() << "no row from " << previous << " to " << second;
        }
        previous = second;
        // time,seconds,CTS,DSR,DCD,RI,...
        std::vector<std::string> fields;
        std::istringstream line(row);
        for (std::string field; std::getline(line, field, ',');) fields.push_back(field);
        if (fields.size() > 5 && second >= ringAt && fields[5] != "off") rangWhileOpen = true;
    }
    EXPECT_EQ(gaps, 0);
    EXPECT_TRUE(rangWhileOpen) << "RI of the ring while the file dialog was open";
    EXPECT_NE(session.dir().read("prog/LINEGLOW.RI").find("Call: "), std::string::npos)
        << "the first ring, logged while the dialogs were open\n"
        << log();
}

}  // namespace
}  // namespace lg
