#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings_fixture.h"

namespace lg {
namespace {

using test::SettingsFileTest;

const char* const kDefaultSerialSection =
    "[LineglowMonitor on COM1]\n"
    "NewOrientation=3\n"
    "Orientation Title=3\n"
    "HighSpeed=0\n"
    "LampLook=1\n"
    "Window Position X=200\n"
    "Window Position Y=200\n"
    "OnTop=0\n"
    "AutoDelay=60\n"
    "ModemInitString=\n"
    "InitModem=0\n"
    "BackgroundColor=12632256\n"
    "TextColor=0\n"
    "LightColorOn=255\n"
    "LightColorOff=8553090\n"
    "RIPlaySound=0\n"
    "RISound=\n"
    "ConnectPlaySound=0\n"
    "ConnectSound=\n"
    "DisconnectPlaySound=0\n"
    "DisconnectSound=\n"
    "Status in Display=0\n"
    "Status in Title=0\n"
    "SPY Connect in Display=0\n"
    "SPY Connect in Title=0\n"
    "SPY Speed in Display=0\n"
    "SPY Speed in Title=0\n"
    "Log RI=0\n"
    "Log DCD=0\n"
    "Display connect time=0\n"
    "DCD Interval=30\n"
    "Timer Interval=2\n"
    "No Title Bar=0\n"
    "Title=0\n"
    "TitleBar Left=0\n"
    "TitleLog Left=0\n"
    "TitleBar Offset=0\n"
    "SmartUpdate=1\n"
    "3D Icon=1\n"
    "3D Display=2\n"
    "3D Title=2\n"
    "CD Auto Exit=0\n"
    "CD Auto Exit Delay=30\n"
    "Negotiation Delay=0\n"
    "Dial Number=0\n"
    "RD/TD Speed Update=5\n"
    "Font Size SPY=12\n"
    "Font Style SPY=Arial\n"
    "Log total bytes=0\n";

TEST(SettingsPathTest, IsLineglowIniInTheWindowsDirectory) {
    EXPECT_EQ(SettingsFilePath("/home/u/.config/lineglow"),
              "/home/u/.config/lineglow/LINEGLOW.INI");
    // Linux paths may be long; a cut path would name another file.
    const std::string longDir = "/" + std::string(140, 'd');
    EXPECT_EQ(SettingsFilePath(longDir), longDir + "/LINEGLOW.INI");
}

TEST(PortSectionNameTest, FollowsThePortAndTheCommandLinePort) {
    struct Case {
        std::int16_t port;
        std::int16_t commandLinePort;
        const char* section;
    };
    const Case cases[] = {
        {1, -99, "LineglowMonitor on COM1"},    {4, 130, "LineglowMonitor on COM4"},
        {0, -99, "LineglowMonitor on COM0"},    {0, 3, "LineglowMonitor on COM0"},
        {129, -99, "LineglowMonitor on LPT1"},  {131, 1, "LineglowMonitor on LPT3"},
        {0, 130, "LineglowMonitor on LPT-128"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortSectionName(c.port, c.commandLinePort), c.section) << c.port;
    }
}

TEST_F(SettingsFileTest, NoFileGivesDefaultsAndTheCloseCreatesTheFullSection) {
    PortSettings s = load(1);
    PortSettings expected;
    expected.WindowPositionX = 200;
    expected.WindowPositionY = 200;
    expected.NewOrientation = 3;
    expected.OrientationTitle = 3;
    expected.LampLook = 1;
    expected.AutoDelay = 60;
    expected.BackgroundColor = 12632256;
    expected.LightColorOn = 255;
    expected.LightColorOff = 8553090;
    expected.DCDInterval = 30;
    expected.TimerInterval = 2;
    expected.SmartUpdate = 1;
    expected.Icon3D = 1;
    expected.Display3D = 2;
    expected.Title3D = 2;
    expected.CDAutoExitDelay = 30;
    expected.RDTDSpeedUpdate = 5;
    expected.FontSizeSPY = 12;
    expected.FontStyleSPY = "Arial";
    EXPECT_EQ(s, expected);
    EXPECT_EQ(ReadDefaultPort(*profile, ini), 0);
    EXPECT_EQ(ReadShowLogo(*profile, ini), 1);

    // The close handler's order of writes.
    WriteDefaultPort(*profile, ini, 1);
    save(1, s);
    WriteShowLogo(*profile, ini, 1);
    profile->Flush();
    EXPECT_EQ(readIni(),
              std::string("[LineglowMonitor: Main]\nDefault Port=1\nShow Logo at Startup=1\n\n") +
                  kDefaultSerialSection);
}

TEST_F(SettingsFileTest, ParallelSectionWritesItsOwnKeysInOrder) {
    PortSettings s = load(129);
    save(129, s, false, 10, -20);
    EXPECT_EQ(readIni(),
              "[LineglowMonitor on LPT1]\n"
              "NewOrientation=6\n"
              "Window Position X=10\n"
              "Window Position Y=-20\n"
              "OnTop=0\n"
              "BackgroundColor=12632256\n"
              "TextColor=0\n"
              "LightColorOn=255\n"
              "LightColorOff=12632256\n"
              "Timer Interval=2\n"
              "No Title Bar=0\n"
              "SmartUpdate=1\n"
              "3D Icon=2\n"
              "3D Display=1\n");
}

struct LoadCase {
    const char* name;
    std::int16_t port;
    const char* keys;  // the body of the port's section
    bool windows95;
    std::function<void(const PortSettings&)> check;
};

class SettingsLoadTest : public SettingsFileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsLoadTest, AppliesTheRangesOfItsSection) {
    const LoadCase& c = GetParam();
    writeIni("[" + PortSectionName(c.port, -99) + "]\n" + c.keys);
    c.check(load(c.port, c.windows95));
}

#define CHECK(expr) [](const PortSettings& s) { EXPECT_TRUE(expr) << #expr; }

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsLoadTest,
    ::testing::Values(
        LoadCase{"ClampedToScreenCentre", 1, "Window Position X=5000\nWindow Position Y=466\n",
                 false, CHECK(s.WindowPositionX == 320 && s.WindowPositionY == 240)},
        LoadCase{"ClampKeepsEdgeAndNegative", 1, "Window Position X=620\nWindow Position Y=-50\n",
                 false, CHECK(s.WindowPositionX == 620 && s.WindowPositionY == -50)},
        LoadCase{"ParallelClamped", 129, "Window Position X=621\n", false,
                 CHECK(s.WindowPositionX == 320)},
        LoadCase{"SerialMinusSixBecomesThree", 1, "NewOrientation=-6\n", false,
                 CHECK(s.NewOrientation == 3)},
        LoadCase{"SerialMinimisedLayoutKept", 1, "NewOrientation=-2\n", false,
                 CHECK(s.NewOrientation == -2)},
        LoadCase{"ParallelMinusSixStays", 130, "NewOrientation=-6\n", false,
                 CHECK(s.NewOrientation == -6)},
        LoadCase{"ParallelTwoBecomesSix", 130, "NewOrientation=2\n", false,
                 CHECK(s.NewOrientation == 6)},
        LoadCase{"HexColour", 1, "LightColorOn=$FF\nBackgroundColor=$FFFFFFFF\n", false,
                 CHECK(s.LightColorOn == 255 && s.BackgroundColor == -1)},
        LoadCase{"UnconvertibleColourIsBlack", 1, "LightColorOn=red\n", false,
                 CHECK(s.LightColorOn == 0)},
        LoadCase{"EmptyColourIsTheDefault", 1, "LightColorOn=\n", false,
                 CHECK(s.LightColorOn == 255)},
        LoadCase{"NoTitleBarHeldNegative", 1, "No Title Bar=1\n", false, CHECK(s.NoTitleBar == -1)},
        LoadCase{"ParallelNoTitleBarHeldNegative", 129, "No Title Bar=1\n", false,
                 CHECK(s.NoTitleBar == -1)},
        LoadCase{"DialNumberSpellings", 1, "Dial number=1\n", false, CHECK(s.DialNumber == 1)},
        LoadCase{"ParallelOnTopTwoBecomesOne", 129, "OnTop=2\n", false, CHECK(s.OnTop == 1)},
        LoadCase{"SerialOnTopTwoStays", 1, "OnTop=2\n", false, CHECK(s.OnTop == 2)},
        LoadCase{"Windows95TitleRules", 1, "TitleBar Left=1\nTitleLog Left=1\nTitleBar Offset=5\n",
                 true, CHECK(s.TitleBarLeft == 0 && s.TitleLogLeft == 0 && s.TitleBarOffset == 15)},
        LoadCase{"Windows95KeepsLargerOffset", 1, "TitleBar Offset=20\n", true,
                 CHECK(s.TitleBarOffset == 20)},
        LoadCase{"TitleRulesOffWithoutWindows95", 1,
                 "TitleBar Left=1\nTitleLog Left=1\nTitleBar Offset=5\n", false,
                 CHECK(s.TitleBarLeft == 1 && s.TitleLogLeft == 1 && s.TitleBarOffset == 5)},
        LoadCase{"EmptyFontStyleIsArial", 1, "Font Style SPY=\n", false,
                 CHECK(s.FontStyleSPY == "Arial")},
        LoadCase{"Int32KeysReadAsSixteenBits", 1, "AutoDelay=-5\nCD Auto Exit Delay=70000\n", false,
                 CHECK(s.AutoDelay == -5 && s.CDAutoExitDelay == 4464)},
        LoadCase{"ShortStringsCutTo49", 1,
                 "ModemInitString=ATZ0123456789012345678901234567890123456789012345678901\n", false,
                 CHECK(s.ModemInitString.size() == 49)}),
    [](const auto& info) { return std::string(info.param.name); });

#undef CHECK

TEST_F(SettingsFileTest, SwitchingToAParallelPortKeepsTheSerialOnlyFields) {
    writeIni(
        "[LineglowMonitor on COM1]\nRISound=/snd/ring.wav\nLog DCD=1\nTitle=2\nTimer Interval=4\n"
        "[LineglowMonitor on LPT1]\nTimer Interval=9\n");
    PortSettings s = load(1);
    s = load(129, false, s);
    EXPECT_EQ(s.RISound, "/snd/ring.wav");
    EXPECT_EQ(s.LogDCD, 1);
    EXPECT_EQ(s.Title, 2);
    EXPECT_EQ(s.TimerInterval, 9);
    EXPECT_EQ(s.NewOrientation, 6);

    s.RISound = "changed in memory";
    s = load(1, false, s);
    EXPECT_EQ(s.RISound, "/snd/ring.wav");
    EXPECT_EQ(s.TimerInterval, 4);
}

TEST_F(SettingsFileTest, SoundPathsOfSeventyNineCharactersSurviveARestart) {
    const std::string path79 = "/" + std::string(74, 's') + ".wav";
    ASSERT_EQ(path79.size(), 79u);
    PortSettings s = load(2);
    s.RISound = path79;
    s.ConnectSound = path79;
    s.DisconnectSound = path79 + "x";  // longer than anything the program stores: cut
    save(2, s);
    profile = std::make_unique<IniProfile>(windir);
    const PortSettings again = load(2);
    EXPECT_EQ(again.RISound, path79);
    EXPECT_EQ(again.ConnectSound, path79);
    EXPECT_EQ(again.DisconnectSound, path79);
}

TEST_F(SettingsFileTest, SaveBringsValuesIntoRangeAndWritesTheTrackedPosition) {
    PortSettings s = load(1);
    s.NewOrientation = -6;
    s.NoTitleBar = -1;
    s.TitleBarOffset = 5;
    s.TextColor = -1;
    s.CDAutoExitDelay = 100000;
    save(1, s, true, 33, -44);
    EXPECT_EQ(s.NewOrientation, 3);
    EXPECT_EQ(s.TitleBarOffset, 15);  // raised in memory only

    IniProfile reader(windir);
    const std::string section = "LineglowMonitor on COM1";
    auto value = [&](const char* key) {
        return reader.GetPrivateProfileString(section, key, "?", 50, ini);
    };
    EXPECT_EQ(value("NewOrientation"), "3");
    EXPECT_EQ(value("TitleBar Offset"), "5");
    EXPECT_EQ(value("No Title Bar"), "-1");
    EXPECT_EQ(value("TextColor"), "-1");
    EXPECT_EQ(value("CD Auto Exit Delay"), "100000");
    EXPECT_EQ(value("Window Position X"), "33");
    EXPECT_EQ(value("Window Position Y"), "-44");
}

TEST_F(SettingsFileTest, ParallelSaveFixesTheLayoutSign) {
    struct Case {
        std::int16_t before;
        std::int16_t after;
    };
    for (const Case c : {Case{0, -6}, Case{-3, -6}, Case{3, 6}}) {
        PortSettings s = load(129);
        s.NewOrientation = c.before;
        save(129, s);
        EXPECT_EQ(s.NewOrientation, c.after) << c.before;
        EXPECT_EQ(
            profile->GetPrivateProfileInt("LineglowMonitor on LPT1", "NewOrientation", 0, ini),
            c.after);
    }
}

TEST_F(SettingsFileTest, NothingIsWrittenWhileNoPortIsChosen) {
    PortSettings s = load(0);
    save(0, s);
    profile->Flush();
    EXPECT_FALSE(std::filesystem::exists(ini));
}

TEST_F(SettingsFileTest, MainSectionRoundTrip) {
    writeIni("[lineglowmonitor: main]\ndefault port=130\nshow logo at startup=0\n");
    EXPECT_EQ(ReadDefaultPort(*profile, ini), 130);
    EXPECT_EQ(ReadShowLogo(*profile, ini), 0);
    WriteDefaultPort(*profile, ini, 3);
    WriteShowLogo(*profile, ini, 1);
    profile->Flush();
    EXPECT_EQ(readIni(), "[lineglowmonitor: main]\ndefault port=3\nshow logo at startup=1\n");
}

}  // namespace
}  // namespace lg
