// General Options, Layouts & Sounds and Loggings.
#include <fstream>

#include "dialog_rig.h"
#include "dialogs/general_options_dialog.h"
#include "dialogs/layouts_dialog.h"
#include "dialogs/loggings_dialog.h"
#include "dialogs/select_sound_dialog.h"

namespace lg::test {
namespace {

// ---- General Options ----

class GeneralOptionsTest : public ::testing::Test {
  protected:
    DialogRig rig;
    GeneralOptionsDialog dialog{rig.platform, rig.shared, rig.host};
    PortSettings& ps = rig.shared.settings;
};

TEST_F(GeneralOptionsTest, FlipKindsOfTheCheckBoxes) {
    using namespace general_options;
    struct Case {
        int id;
        std::int16_t PortSettings::*key;
        std::int16_t stored;
        UINT shownAtOpening;
        std::int16_t afterClick;
        UINT shownAfterClick;
    };
    const Case cases[] = {
        {kSmartUpdates, &PortSettings::SmartUpdate, 2, BST_UNCHECKED, 1, BST_CHECKED},
        {kAutoExit, &PortSettings::CDAutoExit, 1, BST_CHECKED, 0, BST_UNCHECKED},
        {kStatusInTitle, &PortSettings::StatusInTitle, -1, BST_UNCHECKED, 1, BST_CHECKED},
        {kConnectTime, &PortSettings::DisplayConnectTime, 2, BST_CHECKED, 0, BST_UNCHECKED},
        {kConnectTime, &PortSettings::DisplayConnectTime, 0, BST_UNCHECKED, 1, BST_CHECKED},
    };
    for (const Case& c : cases) {
        ps.*c.key = c.stored;
        rig.run(dialog, [&](HWND d) {
            EXPECT_EQ(rig.check(d, c.id), c.shownAtOpening) << c.id << " " << c.stored;
            rig.dialogs.click(d, c.id);
            EXPECT_EQ(rig.check(d, c.id), c.shownAfterClick) << c.id << " " << c.stored;
        });
        EXPECT_EQ(ps.*c.key, c.afterClick) << c.id << " " << c.stored;
    }
}

TEST_F(GeneralOptionsTest, StartupLogoIsShownInvertedAndBoxesAskForTheirRefresh) {
    using namespace general_options;
    rig.run(dialog, [&](HWND d) {
        EXPECT_EQ(rig.check(d, kNoStartupLogo), BST_UNCHECKED);
        rig.dialogs.click(d, kNoStartupLogo);
        EXPECT_EQ(rig.shared.state.showLogoAtStartup, 0);
        EXPECT_EQ(rig.check(d, kNoStartupLogo), BST_CHECKED);
        rig.dialogs.click(d, kSpeedInDisplay);
        EXPECT_TRUE(rig.shared.state.panelRebuild && rig.shared.state.titleRebuild);
        rig.dialogs.click(d, kConnectInTitle);
        rig.dialogs.keyDown(d, VK_F1);
        rig.dialogs.click(d, kHelp);
    });
    EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"texts"}));
    EXPECT_EQ(rig.shell.calls,
              (std::vector<std::string>{"Help: lineglow.hlp 1 6", "Help: lineglow.hlp 1 6"}));
}

TEST_F(GeneralOptionsTest, OnAParallelPortOnlyTheGeneralControlsWork) {
    using namespace general_options;
    rig.setPort(129);
    rig.shared.state.titleRebuild = false;
    const PortSettings before = ps;
    rig.run(dialog, [&](HWND d) {
        for (int id : {kStatusInDisplay, kStatusInTitle, kConnectInDisplay, kConnectInTitle,
                       kSpeedInDisplay, kSpeedInTitle, kAutoExit, kConnectTime})
            EXPECT_EQ(rig.check(d, id), BST_INDETERMINATE) << id;
        EXPECT_EQ(rig.check(d, kSmartUpdates), BST_CHECKED) << "shows its key";
        for (int id :
             {kStatusInDisplay, kSmartUpdates, kAutoDetect, kConnectTime, kConnectTimeLeft})
            rig.dialogs.click(d, id);
        EXPECT_EQ(rig.check(d, kAutoDetect), BST_UNCHECKED);
    });
    EXPECT_EQ(ps, before);
    EXPECT_TRUE(rig.shared.state.titleRebuild) << "the connect time box still asks for it";
    rig.run(dialog, [&](HWND d) {
        rig.dialogs.click(d, kAlwaysOnTop);
        rig.dialogs.click(d, kNoStartupLogo);
        rig.dialogs.typeText(d, kOnTopDelay, "9");
    });
    EXPECT_EQ(ps.OnTop, 1);
    EXPECT_EQ(ps.AutoDelay, 9);
    EXPECT_EQ(rig.shared.state.showLogoAtStartup, 0);
}

TEST_F(GeneralOptionsTest, NumericFieldsBoundBelowAndTheSpinnerWritesBack) {
    using namespace general_options;
    rig.run(dialog, [&](HWND d) {
        rig.dialogs.typeText(d, kAutoExitDelay, "-3");
        EXPECT_EQ(ps.CDAutoExitDelay, 0);
        EXPECT_EQ(rig.text(d, kAutoExitDelay), "-3");
        rig.dialogs.scroll(d, kAutoExitSpinner, SB_LINEUP);
        EXPECT_EQ(rig.text(d, kAutoExitDelay), "-2") << "an up-step has no bound";
        EXPECT_EQ(ps.CDAutoExitDelay, 0) << "the change rule stores 0 again";
        rig.dialogs.typeText(d, kSpeedUpdate, "");
        EXPECT_EQ(ps.RDTDSpeedUpdate, 1) << "an empty field counts as 0, bounded to 1";
        rig.dialogs.typeText(d, kSpeedUpdate, "1");
        rig.dialogs.scroll(d, kSpeedUpdateSpinner, SB_PAGEDOWN);
        EXPECT_EQ(rig.text(d, kSpeedUpdate), "1");
        for (const char* tooLarge : {"70000", "99999", "65535"}) {
            rig.dialogs.typeText(d, kOnTopDelay, tooLarge);
            EXPECT_EQ(ps.AutoDelay, 32767) << tooLarge << " is as large as the field holds";
            rig.dialogs.typeText(d, kAutoExitDelay, tooLarge);
            EXPECT_EQ(ps.CDAutoExitDelay, 32767) << tooLarge << " never becomes 0 or less";
        }
        rig.dialogs.typeText(d, kSpeedUpdate, "-70000");
        EXPECT_EQ(ps.RDTDSpeedUpdate, 1);
        rig.dialogs.typeText(d, kSpeedUpdate, "12345678");
        EXPECT_EQ(rig.text(d, kSpeedUpdate), "123456") << "the field holds a 16-bit number";
    });
}

// ---- Layouts & Sounds ----

class LayoutsTest : public ::testing::Test {
  protected:
    DialogRig rig;
    LayoutsDialog dialog{rig.platform, rig.shared, rig.host};
    PortSettings& ps = rig.shared.settings;
    MonitorState& st = rig.shared.state;
};

TEST_F(LayoutsTest, ColourButtonsOfferTheirTablesAndStoreTheNearestColour) {
    using namespace layouts;
    rig.colours.answer = RGB(10, 20, 30);
    rig.run(dialog, [&](HWND d) { rig.dialogs.click(d, kLampOn); });
    ASSERT_EQ(rig.colours.asked.size(), 1u);
    EXPECT_EQ(rig.colours.asked[0].rgbResult, 0x0000FFu) << "starts at the key's colour";
    EXPECT_EQ(rig.colours.asked[0].Flags, CC_RGBINIT | CC_FULLOPEN);
    EXPECT_NE(rig.colours.asked[0].hwndOwner, 0u);
    const CustomColours& lampOn = rig.colours.customs[0];
    EXPECT_EQ(lampOn[0], RGB(0, 0, 128));
    EXPECT_EQ(lampOn[7], RGB(0, 0, 240));
    EXPECT_EQ(lampOn[8], RGB(128, 0, 0));
    EXPECT_EQ(lampOn[15], RGB(240, 0, 0));
    EXPECT_EQ(ps.LightColorOn, RGB(10, 20, 30));
    EXPECT_TRUE(st.panelRebuild && st.titleRebuild);
    EXPECT_EQ(CustomColoursFor(kText)[15], RGB(240, 240, 240));
}

TEST_F(LayoutsTest, CancellingTheBackgroundStoresTheNearestOldColourAndRepaintsOnly) {
    using namespace layouts;
    rig.dialogs.setScreenBitsPerPixel(8);
    ps.BackgroundColor = RGB(190, 190, 190);
    rig.colours.answer.reset();
    st.panelRebuild = st.titleRebuild = false;
    rig.windows.runUntilIdle();  // the main window's first paint
    rig.run(dialog, [&](HWND d) { rig.dialogs.click(d, kBackground); });
    EXPECT_EQ(ps.BackgroundColor, RGB(192, 192, 192)) << "the palette's nearest";
    EXPECT_FALSE(st.panelRebuild || st.titleRebuild);
    EXPECT_EQ(rig.colours.asked[0].Flags, CC_RGBINIT | CC_PREVENTFULLOPEN);
    EXPECT_TRUE(rig.windows.window(rig.main)->invalid) << "the whole main window is repainted";
}

// On a palette display the buttons share one table of custom colours for the program's run;
// another program (a panel of another port in the same process) has a table of its own.
TEST_F(LayoutsTest, PaletteCustomColoursLastTheRunOfTheirProgramOnly) {
    using namespace layouts;
    rig.dialogs.setScreenBitsPerPixel(8);
    rig.colours.firstCustom = RGB(1, 2, 3);
    rig.run(dialog, [&](HWND d) {
        rig.dialogs.click(d, kBackground);
        rig.dialogs.click(d, kLampOn);
    });
    ASSERT_EQ(rig.colours.customs.size(), 2u);
    EXPECT_EQ(rig.colours.customs[1][0], RGB(1, 2, 3)) << "kept for the next button";

    DialogRig other;
    LayoutsDialog otherDialog{other.platform, other.shared, other.host};
    other.dialogs.setScreenBitsPerPixel(8);
    other.run(otherDialog, [&](HWND d) { other.dialogs.click(d, kBackground); });
    ASSERT_EQ(other.colours.customs.size(), 1u);
    EXPECT_EQ(other.colours.customs[0][0], 0u) << "not the other program's";
}

TEST_F(LayoutsTest, OnAParallelPortSoundsAndTitlebarAreInert) {
    using namespace layouts;
    rig.setPort(130);
    rig.run(dialog, [&](HWND d) {
        for (int id : {kRingBox, kConnectBox, kDisconnectBox})
            EXPECT_EQ(rig.check(d, id), BST_INDETERMINATE);
        for (int id : {kRingBox, kRingSound, kTitleNormal, kDisplayNormal, kIconNormal})
            rig.dialogs.click(d, id);
        EXPECT_EQ(rig.dialogs.running().size(), 1u) << "no sound dialog";
    });
    EXPECT_EQ(ps.Display3D, 0) << "the display radios work on every port";
    EXPECT_EQ(ps.Icon3D, 0);
    EXPECT_EQ(ps.Title3D, 2) << "untouched: the serial section's value";
    EXPECT_EQ(ps.RIPlaySound, 0);
}

TEST_F(LayoutsTest, OnWindows95TheIconRadiosShowNothingAndIgnoreClicks) {
    using namespace layouts;
    rig.shared.state.windows95 = true;
    rig.run(dialog, [&](HWND d) {
        for (int id = kIconNormal; id < kIconNormal + 3; ++id) {
            EXPECT_EQ(rig.check(d, id), BST_UNCHECKED);
            rig.dialogs.click(d, id);
        }
    });
    EXPECT_EQ(ps.Icon3D, 1) << "as loaded";
}

TEST_F(LayoutsTest, SoundButtonsStartWhereTheSoundIsAndKeepTheBoxApart) {
    using namespace layouts;
    using namespace select_sound;
    const std::string sounds = rig.files.path() + "/SOUNDS";
    std::filesystem::create_directories(sounds);
    std::ofstream(sounds + "/RING.WAV") << "x";
    ps.RISound = sounds + "/RING.WAV";
    rig.run(dialog, [&](HWND d) {
        rig.windows.postTask([&] {
            const HWND select = rig.dialogs.activeDialog();
            EXPECT_EQ(rig.windows.GetWindowText(select), "Select a WAV-file for Ring Indication");
            EXPECT_EQ(rig.text(select, kDirectory), sounds);
            EXPECT_EQ(rig.text(select, kName), "*.wav");
            EXPECT_EQ(rig.text(select, kCurrentSound), "RING.wav");
            rig.dialogs.doubleClickEntry(select, kFiles, 0);
        });
        rig.dialogs.click(d, kRingSound);
        EXPECT_EQ(rig.check(d, kRingBox), BST_UNCHECKED)
            << "choosing a sound does not switch it on";
        rig.windows.postTask([&] {
            const HWND select = rig.dialogs.activeDialog();
            EXPECT_EQ(rig.text(select, kDirectory), rig.system.windowsDirectory)
                << "no sound yet: the Windows directory";
            EXPECT_EQ(rig.text(select, kName), "*.wav");
            EXPECT_EQ(rig.text(select, kCurrentSound), "");
            rig.dialogs.cancel(select);
        });
        rig.dialogs.click(d, kConnectSound);
    });
    EXPECT_EQ(ps.RISound, sounds + "/RING.WAV");
    EXPECT_EQ(ps.ConnectSound, "") << "cancelled";
}

// With no sound stored the dialog starts where the system's sounds are: the Windows directory,
// its Media folder on Windows 95, and on a system that describes itself (the Linux host, whose
// Windows directory holds only settings) the program's folder with Lineglow's own sounds.
TEST(LayoutsSounds, WithoutASoundTheDialogStartsWhereTheSystemsSoundsAre) {
    using namespace layouts;
    using namespace select_sound;
    struct Case {
        const char* name;
        bool windows95;
        bool describedSystem;
        const char* folder;  // below the rig's files
    };
    const Case cases[] = {
        {"Windows 3.1", false, false, "win"},
        {"Windows 95", true, false, "win/Media"},
        {"a system that describes itself", false, true, "prog"},
        {"Windows 95's flag does not count there", true, true, "prog"},
    };
    for (const Case& c : cases) {
        DialogRig rig;
        std::filesystem::create_directories(rig.files.path() + "/win/Media");
        rig.shared.state.windows95 = c.windows95;
        if (c.describedSystem) rig.system.description = SystemDescription{"6.1.0", "Debian"};
        LayoutsDialog dialog{rig.platform, rig.shared, rig.host};
        std::string shown;
        rig.run(dialog, [&](HWND d) {
            rig.windows.postTask([&] {
                shown = rig.text(rig.dialogs.activeDialog(), kDirectory);
                rig.dialogs.cancel(rig.dialogs.activeDialog());
            });
            rig.dialogs.click(d, kDisconnectSound);
        });
        EXPECT_EQ(shown, rig.files.path() + "/" + c.folder) << c.name;
    }
}

// ---- Loggings ----

class LoggingsTest : public ::testing::Test {
  protected:
    DialogRig rig;
    LoggingsDialog dialog{rig.platform, rig.shared};
    PortSettings& ps = rig.shared.settings;
    std::string log(const char* extension) {
        return rig.system.programDirectory + "/LINEGLOW." + extension;
    }
};

TEST_F(LoggingsTest, ConnectsBoxGreysAndRestoresTheSpyBoxes) {
    using namespace loggings;
    ps.LogDCD = 1;
    ps.DialNumber = 1;
    rig.run(dialog, [&](HWND d) {
        EXPECT_EQ(rig.check(d, kDialString), BST_CHECKED);
        EXPECT_EQ(rig.check(d, kTotalBytes), BST_UNCHECKED) << "active though unchecked";
        rig.dialogs.click(d, kLogConnects);
        EXPECT_EQ(rig.check(d, kDialString), BST_INDETERMINATE);
        EXPECT_EQ(rig.check(d, kTotalBytes), BST_INDETERMINATE);
        rig.dialogs.click(d, kDialString);
        rig.dialogs.click(d, kTotalBytes);
        EXPECT_EQ(ps.DialNumber, 1) << "grey boxes ignore clicks";
        EXPECT_EQ(ps.LogTotalBytes, 0);
        rig.dialogs.click(d, kLogConnects);
        EXPECT_EQ(rig.check(d, kDialString), BST_CHECKED);
    });
}

TEST_F(LoggingsTest, CountingZeroesTheCountersAndTheLinesFollow) {
    using namespace loggings;
    ps.LogDCD = 1;
    ps.LogTotalBytes = 1;
    rig.shared.spy.sentThisCall = 1234;
    rig.shared.spy.receivedThisCall = 56;
    rig.run(dialog, [&](HWND d) {
        EXPECT_EQ(rig.text(d, kSentLine), "1234 bytes sent" + std::string(14, ' '));
        EXPECT_EQ(rig.text(d, kReceivedLine), "56 bytes received" + std::string(11, ' '));
        rig.dialogs.click(d, kTotalBytes);
        EXPECT_EQ(rig.text(d, kSentLine), std::string(30, ' '));
        rig.shared.spy.sentThisCall = 77;
        rig.dialogs.click(d, kTotalBytes);
        EXPECT_EQ(rig.shared.spy.sentThisCall, 0);
        EXPECT_EQ(rig.text(d, kSentLine), "0 bytes sent" + std::string(17, ' '));
        EXPECT_EQ(rig.text(d, kReceivedLine), "0 bytes received" + std::string(13, ' '));
    });
    ps.LogTotalBytes = 0;
    rig.shared.spy.receivedThisCall = 9;
    rig.run(dialog, [&](HWND d) {
        EXPECT_EQ(rig.text(d, kSentLine), "");
        rig.dialogs.click(d, kReset);
        EXPECT_EQ(rig.text(d, kSentLine), "0 bytes sent" + std::string(17, ' '));
    });
    EXPECT_EQ(rig.shared.spy.receivedThisCall, 0);
}

TEST_F(LoggingsTest, DeletingALogSaysWhatHappened) {
    using namespace loggings;
    std::ofstream(log("DCD")) << "Connected: ...\r\n";
    rig.run(dialog, [&](HWND d) {
        rig.dialogs.click(d, kDeleteConnectLog);
        rig.dialogs.click(d, kDeleteConnectLog);
        rig.dialogs.click(d, kDeleteRingLog);
    });
    EXPECT_FALSE(std::filesystem::exists(log("DCD")));
    EXPECT_EQ(rig.linesStartingWith("MessageBox"),
              (std::vector<std::string>{
                  "MessageBox[Lineglow]: The log file LINEGLOW.DCD has been deleted. -> OK",
                  "MessageBox[Lineglow]: Can not find the log file LINEGLOW.DCD -> OK",
                  "MessageBox[Lineglow]: Can not find the log file LINEGLOW.RI -> OK"}));
}

// The files of the machine, except that nothing can be removed.
class NothingRemoved final : public Files {
  public:
    explicit NothingRemoved(Files& files) : files_(files) {}
    std::vector<std::string> removals;
    std::optional<bool> Exists(const std::string& path) override { return files_.Exists(path); }
    bool CanOpen(const std::string& path) override { return files_.CanOpen(path); }
    bool Remove(const std::string& path) override {
        removals.push_back(path);
        return false;
    }
    FileEnd ReadEnd(const std::string& path, std::size_t maxBytes) override {
        return files_.ReadEnd(path, maxBytes);
    }
    std::string WriteWhole(const std::string& path, std::string_view text) override {
        return files_.WriteWhole(path, text);
    }
    AppendResult Append(const std::string& path, std::string_view text) override {
        return files_.Append(path, text);
    }
    bool TakeBack(const std::string& path, const AppendResult& append) override {
        return files_.TakeBack(path, append);
    }
    FileTail ReadTail(const std::string& path, std::size_t maxBytes) override {
        return files_.ReadTail(path, maxBytes);
    }
    std::unique_ptr<HeldEntry> HoldEntry(const std::string& path, const AppendResult& append,
                                         std::uint64_t offset) override {
        return files_.HoldEntry(path, append, offset);
    }
    bool EntryIsHeld(const std::string& path, std::uint64_t offset) override {
        return files_.EntryIsHeld(path, offset);
    }

  private:
    Files& files_;
};

TEST_F(LoggingsTest, ALogThatCannotBeDeletedStaysWithoutAWord) {
    using namespace loggings;
    std::ofstream(log("RI")) << "Call: ...\r\n";
    NothingRemoved files(rig.platform.files);
    const Platform& p = rig.platform;
    Platform keeping{p.comm, p.code,  p.hardware, p.clock,   p.system, p.profile, p.windowing,
                     p.text, p.sound, p.shell,    p.dialogs, files,    {}};
    LoggingsDialog keepingDialog(keeping, rig.shared);
    rig.run(keepingDialog, [&](HWND d) { rig.dialogs.click(d, kDeleteRingLog); });
    EXPECT_EQ(files.removals, (std::vector<std::string>{log("RI")}));
    EXPECT_TRUE(std::filesystem::exists(log("RI")));
    EXPECT_TRUE(rig.linesStartingWith("MessageBox").empty());
}

class FailingShell : public FakeShell {
  public:
    ExecFailure why;  // what the system says of the failure
    std::uint16_t WinExec(std::string_view commandLine, int show) override {
        FakeShell::WinExec(commandLine, show);
        return 2;
    }
    ExecFailure LastExecFailure() override { return why; }
};

TEST_F(LoggingsTest, ShowLogStartsTheEditorAndSaysWhenItCannot) {
    using namespace loggings;
    rig.run(dialog, [&](HWND d) { rig.dialogs.click(d, kShowRingLog); });
    EXPECT_EQ(rig.shell.calls, (std::vector<std::string>{"Exec: notepad " + log("RI")}));
    FailingShell failing;
    Platform platform = rig.platform;
    Platform withFailingShell{platform.comm,
                              platform.code,
                              platform.hardware,
                              platform.clock,
                              platform.system,
                              platform.profile,
                              platform.windowing,
                              platform.text,
                              platform.sound,
                              failing,
                              platform.dialogs,
                              platform.files,
                              {}};
    LoggingsDialog failingDialog(withFailingShell, rig.shared);
    rig.run(failingDialog, [&](HWND d) {
        rig.dialogs.click(d, kShowRingLog);
        rig.dialogs.click(d, kShowConnectLog);
    });
    EXPECT_EQ(rig.linesStartingWith("MessageBox"),
              (std::vector<std::string>{
                  "MessageBox[Lineglow]: An error occured when trying to start NOTEPAD. -> OK",
                  "MessageBox[Lineglow]: An error occured when trying to start NOTEPAD -> OK"}));

    // Where the system tells why, the message says what was tried and why it failed.
    failing.why = {ExecFailure::Reason::MissingFile, log("RI"), ""};
    rig.run(failingDialog, [&](HWND d) { rig.dialogs.click(d, kShowRingLog); });
    failing.why = {ExecFailure::Reason::Explained, log("DCD"), "no editor: install one"};
    rig.run(failingDialog, [&](HWND d) { rig.dialogs.click(d, kShowConnectLog); });
    const std::vector<std::string> boxes = rig.linesStartingWith("MessageBox");
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[2], "MessageBox[Lineglow]: Could not open " + log("RI") +
                            " in a text editor:\nno log yet: LINEGLOW.RI does not exist. -> OK");
    EXPECT_EQ(boxes[3], "MessageBox[Lineglow]: Could not open " + log("DCD") +
                            " in a text editor:\nno editor: install one. -> OK");
}

TEST_F(LoggingsTest, ANumberTooLargeIsTheLargestTheFieldHolds) {
    using namespace loggings;
    rig.run(dialog, [&](HWND d) {
        rig.dialogs.typeText(d, kUptime, "99999");
        rig.dialogs.typeText(d, kNegotiation, "65536");
    });
    EXPECT_EQ(ps.DCDInterval, 32767);
    EXPECT_EQ(ps.NegotiationDelay, 32767);
}

TEST_F(LoggingsTest, ParallelPortGreysTheLogsButKeepsTheNumbers) {
    using namespace loggings;
    rig.setPort(129);
    rig.run(dialog, [&](HWND d) {
        EXPECT_EQ(rig.check(d, kLogRings), BST_INDETERMINATE);
        EXPECT_EQ(rig.check(d, kTotalBytes), BST_INDETERMINATE);
        rig.dialogs.click(d, kLogRings);
        rig.dialogs.click(d, kShowRingLog);
        rig.dialogs.typeText(d, kNegotiation, "4");
        rig.dialogs.typeText(d, kUptime, "0");
        rig.dialogs.scroll(d, kUptimeSpinner, SB_LINEDOWN);
        EXPECT_EQ(rig.text(d, kUptime), "0") << "a down-click at 0 stays at 0";
    });
    EXPECT_EQ(ps.LogRI, 0);
    EXPECT_EQ(ps.NegotiationDelay, 4);
    EXPECT_TRUE(rig.shell.calls.empty());
}

}  // namespace
}  // namespace lg::test
