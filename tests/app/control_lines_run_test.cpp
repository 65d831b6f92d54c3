// DTR and RTS under the user's hand on the emulated PC: the system menu's items and a click with
// Ctrl held on the DTR or RTS lamp set the UART's modem control register, the modem hangs up
// when DTR drops, dropping DTR during a call is asked first, and a plain click changes nothing.
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/system_menu.h"
#include "sim_rig.h"
#include "support/ini_text.h"

namespace lg {
namespace {

using test::SimRig;

// Layout 4: CD in column 2, TR (DTR) in 5, RS (RTS) in 7.
constexpr int kCarrierColumn = 2;
constexpr int kDtrColumn = 5;
constexpr int kRtsColumn = 7;

bool Lit(const Image* panel, int column) {
    return test::Layout4LampLit(panel, column);
}

const std::string kModemIni =
    test::MainSection(1) +
    test::PortSection("COM1", "NewOrientation=4\nLampLook=1\nLog DCD=1\nDCD Interval=1\n");

TEST(ControlLinesRun, DroppingDtrDuringACallIsAskedAndHangsTheModemUp) {
    SimRig rig;
    rig.writeIni(kModemIni);
    rig.run(
        "start 2024-05-01 10:00:00\n"
        "at 500 program open COM1\n"
        "at 600 program write \"ATDT5551234\\r\"\n"
        "at 5000 snapshot call.png\n"
        "at 5100 answer no\n"
        "at 5100 menu 304\n"
        "at 6000 snapshot kept.png\n"
        "at 6100 menu 304\n"
        "at 7000 snapshot dropped.png\n"
        "at 7100 menu 304\n"
        "at 7200 snapshot raised.png\n"
        "at 8000 end\n");
    const std::string question = "MessageBox[Lineglow]: Dropping DTR ends the call. Go on? -> ";
    EXPECT_EQ(rig.linesStartingWith("MessageBox["),
              (std::vector<std::string>{question + "No", question + "Yes"}))
        << "raising DTR again asks nothing";
    EXPECT_TRUE(Lit(rig.snapshot("call.png"), kCarrierColumn));
    EXPECT_TRUE(Lit(rig.snapshot("kept.png"), kCarrierColumn)) << "No keeps the call";
    EXPECT_TRUE(Lit(rig.snapshot("kept.png"), kDtrColumn));
    EXPECT_FALSE(Lit(rig.snapshot("dropped.png"), kCarrierColumn)) << "the modem hung up";
    EXPECT_FALSE(Lit(rig.snapshot("dropped.png"), kDtrColumn));
    EXPECT_TRUE(Lit(rig.snapshot("raised.png"), kDtrColumn)) << "at once, before the next sample";
    // The call is logged as ended when the carrier went.
    EXPECT_NE(rig.connectionLog().find("Disconnected: 5/1/24 10:00:06"), std::string::npos)
        << rig.connectionLog();
}

TEST(ControlLinesRun, OnlyACtrlClickOnTheDtrOrRtsLampSetsTheLine) {
    SimRig rig;
    rig.writeIni(kModemIni);
    const int dtrX = 3 + kDtrColumn * 13 + 4;
    const int rtsX = 3 + kRtsColumn * 13 + 4;
    const std::string dtr = std::to_string(dtrX);
    const std::string rts = std::to_string(rtsX);
    // clang-format off
    rig.run(
        "at 1000 mouse click " + dtr + " 8\n"             // no Ctrl: drags, nothing else
        "at 1100 snapshot plain.png\n"
        "at 1200 mouse click " + std::to_string(3 + 6) + " 8 ctrl\n"  // the high-speed lamp
        "at 1300 mouse click " + dtr + " 40 ctrl\n"        // below the lamps
        "at 1400 snapshot elsewhere.png\n"
        "at 1500 mouse click " + dtr + " 18 ctrl\n"        // on its label
        "at 1600 snapshot dtr.png\n"
        "at 1700 mouse click " + rts + " 5 ctrl\n"
        "at 1800 snapshot rts.png\n"
        "at 1900 mouse click " + rts + " 5 ctrl\n"
        "at 2000 snapshot rtsagain.png\n"
        "at 2100 end\n");
    // clang-format on
    for (const char* name : {"plain.png", "elsewhere.png"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(rig.snapshot(name), nullptr);
        EXPECT_FALSE(Lit(rig.snapshot(name), kDtrColumn));
        EXPECT_FALSE(Lit(rig.snapshot(name), kRtsColumn));
    }
    EXPECT_TRUE(Lit(rig.snapshot("dtr.png"), kDtrColumn));
    EXPECT_FALSE(Lit(rig.snapshot("dtr.png"), kRtsColumn));
    EXPECT_TRUE(Lit(rig.snapshot("rts.png"), kRtsColumn));
    EXPECT_FALSE(Lit(rig.snapshot("rtsagain.png"), kRtsColumn)) << "a second click drops it";
    EXPECT_TRUE(rig.linesStartingWith("MessageBox[").empty());
}

// What the system menu shows for the two lines when it is about to open.
struct ControlItems {
    bool dtrChecked = false;
    bool rtsChecked = false;
    bool dtrGreyed = false;
    bool historyGreyed = false;
};

std::optional<ControlItems> ItemsOf(WindowSystem& windows) {
    HWND main = windows.mainWindow();
    if (!main) return std::nullopt;
    windows.prepareSystemMenu(main);
    ControlItems items;
    for (const MenuItem& item : windows.systemMenuItems(main)) {
        if (item.id == 304) {
            EXPECT_EQ(item.text, "Raise/Drop &DTR");
            items.dtrChecked = item.checked;
            items.dtrGreyed = item.grayed;
        }
        if (item.id == 303) items.historyGreyed = item.grayed;
        if (item.id == 305) {
            EXPECT_EQ(item.text, "Raise/Drop R&TS");
            items.rtsChecked = item.checked;
        }
    }
    return items;
}

TEST(ControlLinesRun, MenuItemsAreCheckedWhileTheirLineIsUpAndGreyedOnAParallelPort) {
    SimRig rig;
    rig.writeIni(
        // A layout without DTR and RTS lamps.
        test::MainSection(1) + test::PortSection("COM1", "NewOrientation=2\n"));
    std::vector<std::optional<ControlItems>> seen;
    rig.configure = [&](WindowSystem& windows) {
        for (std::uint64_t at : {800, 1200, 1700, 2200}) {
            windows.scheduler().at(at, [&] { seen.push_back(ItemsOf(windows)); });
        }
    };
    rig.run(
        "at 1000 program open COM1\n"
        "at 1500 menu 305\n"
        "at 2000 menu 201\n"
        "at 2100 menu 304\n"  // nothing happens on a parallel port
        "at 2500 end\n");
    ASSERT_EQ(seen.size(), 4u);
    ASSERT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
    EXPECT_FALSE(seen[0]->dtrChecked || seen[0]->rtsChecked) << "nobody holds the port";
    EXPECT_TRUE(seen[1]->dtrChecked && seen[1]->rtsChecked) << "the terminal raised them";
    EXPECT_TRUE(seen[2]->dtrChecked);
    EXPECT_FALSE(seen[2]->rtsChecked) << "dropped from the menu";
    EXPECT_FALSE(seen[2]->dtrGreyed);
    EXPECT_FALSE(seen[2]->historyGreyed);
    EXPECT_TRUE(seen[3]->dtrGreyed) << "LPT1 has no modem lines";
    EXPECT_TRUE(seen[3]->historyGreyed);
    EXPECT_TRUE(rig.linesStartingWith("MessageBox[").empty());
}

}  // namespace
}  // namespace lg
