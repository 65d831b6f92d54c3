#include "dialogs/setup_about_dialog.h"

#include "dialog_rig.h"
#include "dialogs/general_options_dialog.h"
#include "monitor/sampling_tick.h"

namespace lg::test {
namespace {

using namespace setup_about;

class SetupAboutTest : public ::testing::Test {
  protected:
    DialogRig rig;
    SetupAboutDialog dialog{rig.platform, rig.shared, rig.host};
    PortSettings& ps = rig.shared.settings;
    MonitorState& st = rig.shared.state;
};

TEST_F(SetupAboutTest, OpensWithTheSettingsOfASerialPort) {
    ps.NewOrientation = -14;  // minimised, modem layout
    ps.Title = 2;
    ps.OrientationTitle = 5;
    ps.TitleBarLeft = 1;
    ps.TitleBarOffset = 7;
    ps.LampLook = 0;
    ps.HighSpeed = 1;
    ps.InitModem = 1;
    ps.ModemInitString = "ATZ";
    st.PortNumber = 2;
    rig.run(dialog, [&](HWND d) {
        for (int id : {kSquare, kHorizLarge, kHorizSmall, kCourier})
            EXPECT_EQ(rig.check(d, id), BST_UNCHECKED) << id;
        EXPECT_EQ(rig.check(d, kModem), BST_CHECKED);
        EXPECT_EQ(rig.check(d, kTitleAuto), BST_CHECKED);
        EXPECT_EQ(rig.check(d, kTitleCourier), BST_CHECKED);
        EXPECT_EQ(rig.check(d, kTitleLeft), BST_CHECKED);
        EXPECT_EQ(rig.check(d, kTitleRight), BST_UNCHECKED);
        EXPECT_EQ(rig.text(d, kOffset), "7");
        EXPECT_EQ(rig.check(d, kFlat), BST_CHECKED);
        EXPECT_EQ(rig.check(d, kRound), BST_UNCHECKED);
        EXPECT_EQ(rig.check(d, kFastData), BST_CHECKED);
        EXPECT_EQ(rig.text(d, kRate), "2");
        EXPECT_EQ(rig.check(d, kInitAtStartup), BST_CHECKED);
        EXPECT_EQ(rig.text(d, kInitString), "ATZ");
        EXPECT_EQ(rig.text(d, kPortName), "COM2");
        EXPECT_EQ(rig.dialogs.messageFilterCount(), 1u) << "its help hook";
    });
    EXPECT_EQ(rig.dialogs.messageFilterCount(), 0u);
    EXPECT_EQ(rig.linesStartingWith("Dialog"),
              (std::vector<std::string>{"Dialog: Lineglow - Setup & About",
                                        "Dialog closed: Lineglow - Setup & About"}));
}

TEST_F(SetupAboutTest, OnAParallelPortTheSerialControlsAreBlankAndInert) {
    rig.setPort(129);
    const PortSettings before = ps;
    rig.run(dialog, [&](HWND d) {
        EXPECT_EQ(rig.check(d, kInitAtStartup), BST_INDETERMINATE);
        EXPECT_EQ(rig.check(d, kFastData), BST_INDETERMINATE);
        EXPECT_EQ(rig.text(d, kInitString), "");
        EXPECT_EQ(rig.text(d, kOffset), "");
        for (int id : {kSquare, kHorizSmall, kFlat, kRound, kTitleOn, kTitleModem, kTitleLeft,
                       kInitAtStartup, kFastData, kSendNow}) {
            rig.dialogs.click(d, id);
        }
        rig.dialogs.scroll(d, kOffsetSpinner, SB_LINEUP);
        rig.dialogs.typeText(d, kInitString, "ATH");
    });
    EXPECT_EQ(ps, before) << "nothing serial changed";
    EXPECT_TRUE(rig.host.calls.empty() || rig.host.calls[0] != "init string");
    rig.run(dialog, [&](HWND d) {
        rig.dialogs.typeText(d, kOffset, "33");
        rig.dialogs.typeText(d, kRate, "5");
        EXPECT_EQ(rig.check(d, kFastData), BST_INDETERMINATE) << "stays grey on a parallel port";
    });
    EXPECT_EQ(ps.TitleBarOffset, 33) << "text typed into the offset field still counts";
    EXPECT_EQ(ps.TimerInterval, 5) << "the rate works on every port";
}

TEST_F(SetupAboutTest, RateFieldBoundsWithoutRewritingAndTheSpinnerWritesBack) {
    rig.run(dialog, [&](HWND d) {
        rig.dialogs.typeText(d, kRate, "25");
        EXPECT_EQ(ps.TimerInterval, 18);
        EXPECT_EQ(rig.text(d, kRate), "25") << "the change rule does not rewrite the text";
        rig.host.calls.clear();
        rig.dialogs.scroll(d, kRateSpinner, SB_LINEDOWN);
        EXPECT_EQ(rig.text(d, kRate), "24");
        EXPECT_EQ(ps.TimerInterval, 18) << "24 for a moment, then the change rule's 18";
        EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"timer 1 at 24", "timer 1 at 18"}));
        rig.dialogs.scroll(d, kRateSpinner, SB_LINEUP);
        EXPECT_EQ(rig.text(d, kRate), "18") << "up stops at 18";
        rig.dialogs.typeText(d, kRate, "0");
        rig.dialogs.scroll(d, kRateSpinner, SB_BOTTOM);
        EXPECT_EQ(rig.text(d, kRate), "0") << "down stops at 0";
    });
}

TEST_F(SetupAboutTest, OnlyATypedZeroTurnsSamplingOff) {
    struct Case {
        const char* typed;
        std::int16_t rate;  // Timer Interval afterwards, from 5
    };
    const Case cases[] = {
        {"99999", 18}, {"65535", 18}, {"70000", 18}, {"32768", 18}, {"18", 18},
        {" 7", 7},     {"-5", 1},     {"-99999", 1}, {"x", 5},      {"", 5},
        {"-", 5},      {"7a", 5},     {"0", 0},      {"00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ps.TimerInterval = 5;
        rig.run(dialog, [&](HWND d) { rig.dialogs.typeText(d, kRate, c.typed); });
        EXPECT_EQ(ps.TimerInterval, c.rate);
        EXPECT_EQ(rig.windows.timerExists(rig.main, kSampleTimer), c.rate > 0);
    }
}

TEST_F(SetupAboutTest, NoFieldTakesMoreThanItsSettingKeeps) {
    rig.run(dialog, [&](HWND d) {
        rig.dialogs.typeText(d, kInitString, std::string(56, 'A'));
        EXPECT_EQ(rig.text(d, kInitString), std::string(49, 'A'));
        rig.dialogs.typeText(d, kRate, "12345678");
        EXPECT_EQ(rig.text(d, kRate), "123456");
        rig.dialogs.typeText(d, kOffset, "-1234567");
        EXPECT_EQ(rig.text(d, kOffset), "-12345");
    });
}

TEST_F(SetupAboutTest, RateZeroGreysFastDataStopsNotificationAndStartsTheRefreshTimer) {
    ps.HighSpeed = 1;
    rig.driver.port(0).heldByOther = true;  // the driver grants notification
    st.notifyGranted = true;
    rig.run(dialog, [&](HWND d) {
        rig.dialogs.typeText(d, kRate, "0");
        EXPECT_EQ(rig.check(d, kFastData), BST_INDETERMINATE);
        EXPECT_FALSE(st.notifyGranted);
        EXPECT_EQ(rig.driver.notifyWindow, 0u);
        EXPECT_TRUE(rig.windows.timerExists(rig.main, kSetupSampleTimer));
        EXPECT_FALSE(rig.windows.timerExists(rig.main, kSampleTimer));
        rig.dialogs.click(d, kFastData);
        EXPECT_EQ(ps.HighSpeed, 1) << "a click while the rate is 0 does nothing";
        rig.dialogs.typeText(d, kRate, "3");
        EXPECT_TRUE(rig.windows.timerExists(rig.main, kSampleTimer));
        EXPECT_EQ(rig.check(d, kFastData), BST_CHECKED) << "as HighSpeed says";
        rig.dialogs.click(d, kFastData);
        EXPECT_EQ(ps.HighSpeed, 0);
        EXPECT_EQ(rig.check(d, kFastData), BST_UNCHECKED);
        rig.dialogs.click(d, kFastData);
        EXPECT_TRUE(st.notifyGranted);
        EXPECT_EQ(rig.driver.notifyWindow, rig.main);
    });
    EXPECT_FALSE(rig.windows.timerExists(rig.main, kSetupSampleTimer))
        << "sampling runs again: the refresh timer ends with the dialog";
}

TEST_F(SetupAboutTest, TheRefreshTimerOutlivesTheDialogWhileTheRateIsZero) {
    ps.TimerInterval = 0;
    rig.run(dialog, [&](HWND) {
        EXPECT_EQ(rig.host.calls.front(), "timer 3 at 18") << "started at opening";
    });
    EXPECT_TRUE(rig.windows.timerExists(rig.main, kSetupSampleTimer));
}

TEST_F(SetupAboutTest, OrientationKeepsTheSignAndSetsTheBaseSize) {
    struct Case {
        std::int16_t before;
        int id;
        std::int16_t after;
        int width;
        int height;
        bool panelRebuild;
    };
    const Case cases[] = {
        {3, kSquare, 1, 100, 18 + 70, true},
        {-2, kModem, -4, 123, 18 + 27, false},
        {5, kHorizLarge, 2, 183, 18 + 40, true},
        {0, kCourier, 5, 173, 18 + 27, true},
    };
    for (const Case& c : cases) {
        ps.NewOrientation = c.before;
        st.panelRebuild = st.titleRebuild = false;
        rig.run(dialog, [&](HWND d) {
            rig.dialogs.click(d, c.id);
            for (int id : {kSquare, kHorizLarge, kHorizSmall, kModem, kCourier})
                EXPECT_EQ(rig.check(d, id), id == c.id ? BST_CHECKED : BST_UNCHECKED);
        });
        EXPECT_EQ(ps.NewOrientation, c.after) << c.before;
        EXPECT_EQ(st.panelWidth, c.width);
        EXPECT_EQ(st.panelHeight, c.height);
        EXPECT_EQ(st.panelRebuild, c.panelRebuild) << c.before;
        EXPECT_TRUE(st.titleRebuild);
    }
}

TEST_F(SetupAboutTest, RadioGroupsSetTheirKeysAndRebuilds) {
    struct Case {
        int id;
        std::int16_t PortSettings::*key;
        std::int16_t value;
        bool panel;
        bool title;
    };
    const Case cases[] = {
        {kFlat, &PortSettings::LampLook, 0, true, false},
        {kTitleOn, &PortSettings::Title, 1, true, true},
        {kTitleAuto, &PortSettings::Title, 2, true, true},
        {kTitleModem, &PortSettings::OrientationTitle, 4, true, true},
        {kTitleLeft, &PortSettings::TitleBarLeft, 1, false, false},
    };
    for (const Case& c : cases) {
        st.panelRebuild = st.titleRebuild = false;
        rig.run(dialog, [&](HWND d) {
            rig.dialogs.click(d, c.id);
            EXPECT_EQ(rig.check(d, c.id), BST_CHECKED);
        });
        EXPECT_EQ(ps.*c.key, c.value) << c.id;
        EXPECT_EQ(st.panelRebuild, c.panel) << c.id;
        EXPECT_EQ(st.titleRebuild, c.title) << c.id;
    }
}

TEST_F(SetupAboutTest, OnWindows95TheSideIsFixedAndTheOffsetNeverBelow15) {
    st.windows95 = true;
    ps.TitleBarLeft = 1;
    ps.TitleBarOffset = 20;
    rig.run(dialog, [&](HWND d) {
        EXPECT_EQ(rig.check(d, kTitleRight), BST_CHECKED);
        rig.dialogs.click(d, kTitleLeft);
        EXPECT_EQ(rig.check(d, kTitleRight), BST_CHECKED);
        rig.dialogs.typeText(d, kOffset, "3");
        EXPECT_EQ(ps.TitleBarOffset, 15);
        EXPECT_EQ(rig.text(d, kOffset), "3") << "the field may show less";
        rig.dialogs.scroll(d, kOffsetSpinner, SB_LINEDOWN);
        EXPECT_EQ(rig.text(d, kOffset), "15");
    });
    EXPECT_EQ(ps.TitleBarLeft, 1) << "unchanged";
}

TEST_F(SetupAboutTest, TheInitStringIsCutTo49AndSendNowAsksTheMainWindow) {
    rig.run(dialog, [&](HWND d) {
        rig.dialogs.typeText(d, kInitString, std::string(60, 'A'));
        rig.dialogs.click(d, kSendNow);
        rig.dialogs.click(d, kInitAtStartup);
    });
    EXPECT_EQ(ps.ModemInitString, std::string(49, 'A'));
    EXPECT_EQ(ps.InitModem, 1);
    EXPECT_NE(std::find(rig.host.calls.begin(), rig.host.calls.end(), "init string"),
              rig.host.calls.end());
}

TEST_F(SetupAboutTest, HelpButtonsAndF1OpenTheirTopics) {
    rig.run(dialog, [&](HWND d) {
        for (int id : {kHelpIntroduction, kHelpSettings, kHelpIndex}) rig.dialogs.click(d, id);
        rig.dialogs.keyDown(d, VK_F1);
    });
    EXPECT_EQ(rig.shell.calls,
              (std::vector<std::string>{"Help: lineglow.hlp 1 2", "Help: lineglow.hlp 1 4",
                                        "Help: lineglow.hlp 3 0", "Help: lineglow.hlp 3 0"}));
}

TEST_F(SetupAboutTest, ASubDialogTakesOverTheHelpKeyAndRefreshesEveryControlOnReturn) {
    rig.run(dialog, [&](HWND d) {
        rig.windows.postTask([&] {
            const HWND general = rig.dialogs.activeDialog();
            EXPECT_NE(general, d);
            EXPECT_EQ(rig.dialogs.messageFilterCount(), 1u) << "only the open dialog's hook";
            rig.dialogs.keyDown(general, VK_F1);
            ps.LampLook = 0;  // as another dialog might change it
            ps.TimerInterval = 0;
            rig.dialogs.enter(general);
        });
        rig.dialogs.click(d, kGeneralOptions);
        EXPECT_EQ(rig.dialogs.messageFilterCount(), 1u);
        EXPECT_EQ(rig.check(d, kFlat), BST_CHECKED);
        EXPECT_EQ(rig.text(d, kRate), "0");
        EXPECT_EQ(rig.check(d, kFastData), BST_INDETERMINATE);
        rig.dialogs.click(d, kPortSummary);
        EXPECT_EQ(rig.dialogs.messageFilterCount(), 1u);
    });
    EXPECT_EQ(rig.shell.calls, (std::vector<std::string>{"Help: lineglow.hlp 1 6"}));
    EXPECT_EQ(rig.dialogs.messageFilterCount(), 0u);
    EXPECT_NE(std::find(rig.host.calls.begin(), rig.host.calls.end(), "port summary"),
              rig.host.calls.end());
}

}  // namespace
}  // namespace lg::test
