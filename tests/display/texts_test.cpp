// The caption text, the panel text lines, the spy font and the splash window.
#include <gtest/gtest.h>

#include "display/status_texts.h"
#include "display_rig.h"

namespace lg {
namespace {

using test::DisplayRig;

TEST(FormatLineSettings, DataBitsParityStopBitsAndRate) {
    struct Case {
        const char* start;
        DCB dcb;
        const char* text;
    };
    for (const Case& c : {
             Case{"", {0, 9600, 8, NOPARITY, ONESTOPBIT}, "8N1 9600"},
             Case{"COM 1 ", {0, CBR_19200, 7, EVENPARITY, TWOSTOPBITS}, "COM 1  7E2 19200"},
             Case{"", {0, 2400, 8, NOPARITY, ONE5STOPBITS}, "8N1.5 2400"},
             Case{"", {0, 1200, 5, ODDPARITY, 0}, "5O1 1200"},
             Case{"", {0, 1200, 8, MARKPARITY, 0}, "8M1 1200"},
             Case{"", {0, 1200, 8, SPACEPARITY, 0}, "8S1 1200"},
             Case{"", {0, 12000, 8, 0, 0}, "8N1 12800"},
             Case{"", {0, 56000, 8, 0, 0}, "8N1 57600"},
             Case{"", {0, 0, 8, 0, 0}, "8N1 "},
             Case{"", {0, CBR_56000, 8, 0, 0}, "8N1 57600"},
             Case{"", {0, CBR_256000, 8, 0, 0}, "8N1 256000"},
             Case{"", {0, 0xFF19, 8, 0, 0}, "8N1 "},
             Case{"", {0, 9600, 8, 5, 3}, "8 9600"},
             // Rates of Linux ports: up to the UART clock by the divisor rule, above it as they
             // are.
             Case{"", {0, 115200, 8, 0, 0}, "8N1 115200"},
             Case{"", {0, 76800, 8, 0, 0}, "8N1 115200"},
             Case{"", {0, 115201, 8, 0, 0}, "8N1 115201"},
             Case{"", {0, 230400, 8, 0, 0}, "8N1 230400"},
             Case{"", {0, 921600, 8, 0, 0}, "8N1 921600"},
             Case{"", {0, 3000000, 8, 0, 0}, "8N1 3000000"},
         }) {
        std::string text = c.start;
        FormatLineSettings(text, c.dcb);
        EXPECT_EQ(text, c.text);
    }
}

struct RateCase {
    std::int64_t snapshot;
    std::int16_t seconds;
    long shown;
};

TEST(SpyRate, BytesPerSecondNeverNegativeNorWiderThanTheField) {
    const RateCase cases[] = {
        {12, 8, 2},  // halves away from zero
        {11, 8, 1},
        {600, 5, 120},
        {45, 5, 9},
        {2'800'000'000, 5, 560'000'000},  // 560 MB/s: more than 2^31 bytes in the period
        {std::int64_t{1} << 40, 1, kLargestShownRate},
        {600, -5, 120},  // a hand-edited negative period counts by its length
    };
    for (const RateCase& c : cases) {
        EXPECT_EQ(SpyRate(c.snapshot, c.seconds), c.shown) << c.snapshot << " / " << c.seconds;
    }
}

class Caption : public ::testing::Test {
  protected:
    DisplayRig rig;
    std::string Refresh() {
        rig.display.RefreshTitleText(rig.window);
        return rig.mainWindow().text;
    }
};

TEST_F(Caption, PortNamesWithoutOptions) {
    rig.state().PortNumber = 2;
    EXPECT_EQ(Refresh(), "COM 2 ");
    rig.state().PortNumber = 129;
    EXPECT_EQ(Refresh(), "LPT 1");
}

TEST_F(Caption, LineSettingsConnectTextAndRates) {
    rig.state().dcb = DCB{0, CBR_19200, 7, EVENPARITY, TWOSTOPBITS};
    rig.state().dcbPort = 1;
    rig.settings().StatusInTitle = 1;
    EXPECT_EQ(Refresh(), "COM 1  7E2 19200");

    rig.settings().SpyConnectInTitle = 1;
    rig.shared.spy.connectText = "14400/ARQ";
    EXPECT_EQ(Refresh(), "COM 1  7E2 19200");  // no carrier
    rig.shared.lamps.serial[kDCD] = true;
    EXPECT_EQ(Refresh(), "COM 1  7E2 19200 14400/ARQ");

    rig.settings().StatusInTitle = 0;
    rig.settings().SpyConnectInTitle = 0;
    rig.settings().SpySpeedInTitle = 1;
    rig.settings().RDTDSpeedUpdate = 5;
    rig.shared.spy.sentSnapshot = 600;
    rig.shared.spy.receivedSnapshot = 45;
    EXPECT_EQ(Refresh(), "COM 1  TD: 120  RD:9");
    rig.shared.spy.sentSnapshot = 0;
    rig.shared.spy.receivedSnapshot = 0;
    EXPECT_EQ(Refresh(), "COM 1 ");
    rig.shared.spy.sentSnapshot = 600;
    rig.settings().RDTDSpeedUpdate = 0;
    EXPECT_EQ(Refresh(), "COM 1 ");
    // A server streaming 560 MB/s for the 5 s of a period.
    rig.settings().RDTDSpeedUpdate = 5;
    rig.shared.spy.sentSnapshot = 0;
    rig.shared.spy.receivedSnapshot = 2'800'000'000;
    EXPECT_EQ(Refresh(), "COM 1  TD: 0  RD:560000000");
}

TEST_F(Caption, PortConditionStandsInPlaceOfTheLineSettings) {
    rig.state().dcb = DCB{0, 9600, 8, NOPARITY, ONESTOPBIT};
    rig.state().dcbPort = 1;
    rig.state().portCondition = PortCondition::NoDevice;
    EXPECT_EQ(Refresh(), "COM 1  no device");  // said whether or not the settings are shown
    rig.settings().StatusInTitle = 1;
    rig.state().portCondition = PortCondition::LinesUnknown;
    EXPECT_EQ(Refresh(), "COM 1  lines unknown");
    rig.state().PortNumber = 130;
    rig.state().portCondition = PortCondition::NotATty;
    EXPECT_EQ(Refresh(), "LPT 2  not a port");
    rig.state().PortNumber = 1;
    rig.state().portCondition = PortCondition::Ok;
    EXPECT_EQ(Refresh(), "COM 1  8N1 9600");
}

// Line settings are shown only once they were read from the watched port: not the empty record
// of a port no probe could open, nor those of the port watched before.
TEST_F(Caption, LineSettingsNeverReadAreNotShown) {
    rig.settings().StatusInTitle = 1;
    rig.settings().StatusInDisplay = 1;
    EXPECT_EQ(Refresh(), "COM 1 ");
    EXPECT_EQ(PortStatusText(rig.state()), "COM 1 ");
    rig.state().dcb = DCB{0, 9600, 8, NOPARITY, ONESTOPBIT};
    rig.state().dcbPort = 2;
    EXPECT_EQ(Refresh(), "COM 1 ");
    rig.state().dcbPort = 1;
    EXPECT_EQ(Refresh(), "COM 1  8N1 9600");
    EXPECT_EQ(PortStatusText(rig.state()), "COM 1  8N1 9600");
    rig.state().PortNumber = 0;
    rig.state().dcbPort = 0;
    EXPECT_EQ(PortStatusText(rig.state()), "COM 0 ");
}

// A first start whose COM1 has no device: the caption says so alone, so that it fits the bar of
// the narrowest panel; a port watched, or a condition of its own, goes before it. On a machine
// that guides a first start, no port watched is said the same way.
TEST_F(Caption, FirstStartWithoutCom1sDevice) {
    rig.state().PortNumber = 0;
    rig.state().noPortYet = true;
    EXPECT_EQ(Refresh(), "no port");
    EXPECT_EQ(PortStatusText(rig.state()), "COM 0  no port");
    rig.state().firstPortMissing = true;
    EXPECT_EQ(Refresh(), "no COM1");
    EXPECT_EQ(PortStatusText(rig.state()), "COM 0  no COM1");
    rig.state().PortNumber = 1;
    EXPECT_EQ(Refresh(), "COM 1 ");
    rig.state().portCondition = PortCondition::NoDevice;
    EXPECT_EQ(Refresh(), "COM 1  no device");
}

TEST_F(Caption, IsWrittenOnlyWhenItChanges) {
    Refresh();
    int writes = rig.windowing.captionWrites;
    Refresh();
    EXPECT_EQ(rig.windowing.captionWrites, writes);
    rig.state().PortNumber = 3;
    EXPECT_EQ(Refresh(), "COM 3 ");
    EXPECT_EQ(rig.windowing.captionWrites, writes + 1);
}

TEST_F(Caption, LongTextIsCut) {
    rig.settings().SpyConnectInTitle = 1;
    rig.shared.lamps.serial[kDCD] = true;
    rig.shared.spy.connectText = std::string(140, 'x');
    EXPECT_EQ(Refresh(), ("COM 1  " + std::string(140, 'x')).substr(0, kTextLimit));
    int writes = rig.windowing.captionWrites;
    Refresh();
    EXPECT_EQ(rig.windowing.captionWrites, writes);
}

class PanelTexts : public ::testing::Test {
  protected:
    DisplayRig rig;
    void SetUp() override {
        rig.settings().NewOrientation = 4;
        rig.settings().BackgroundColor = 0x010203;
        rig.settings().TextColor = 0x0000FF;
        rig.driver.port(0).dcb = DCB{0, 9600, 8, 0, 0};
    }
    std::vector<test::RecordingTextRenderer::Call> Drawn() {
        rig.text.calls.clear();
        rig.Paint();
        return rig.text.calls;
    }
};

const std::string kBlanks(67, ' ');

TEST_F(PanelTexts, ThreeLinesOneUnderTheOther) {
    rig.settings().StatusInDisplay = 1;
    rig.settings().SpyConnectInDisplay = 1;
    rig.settings().SpySpeedInDisplay = 1;
    rig.shared.spy.connectText = "14400/ARQ";
    rig.shared.lamps.serial[kDCD] = true;
    rig.shared.spy.sentSnapshot = 600;
    rig.shared.spy.receivedSnapshot = 12;
    auto calls = Drawn();
    ASSERT_EQ(calls.size(), 4u);
    Rect client = rig.windowing.GetClientRect(rig.window);
    EXPECT_EQ(calls[0].text, "COM 1  8N1 9600" + kBlanks);
    EXPECT_EQ(calls[0].rect, (Rect{4, 24, client.right - 3, client.bottom - 4}));
    EXPECT_EQ(calls[0].format, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(calls[0].background, 0x010203u);
    EXPECT_EQ(calls[0].foreground, 0x0000FFu);
    EXPECT_EQ(calls[1].text, "14400/ARQ" + kBlanks);
    EXPECT_EQ(calls[1].rect.top, 24 + 11);
    // The speed line in two halves: TD ends at 4 + round(123 / 2) - 1, RD starts after it.
    EXPECT_EQ(calls[2].text, "TD: 120     ");
    EXPECT_EQ(calls[2].rect, (Rect{4, 46, 65, client.bottom - 4}));
    EXPECT_EQ(calls[3].text, "RD: 2  ");
    EXPECT_EQ(calls[3].rect, (Rect{66, 46, client.right - 3, client.bottom - 4}));
    // The text of the first line reached the panel in the text colour on the background.
    EXPECT_EQ(rig.Painted().get(4 + 2, 30), 0x0000FFu);
    EXPECT_EQ(rig.Painted().get(4 + 3, 30), 0x010203u);
}

TEST_F(PanelTexts, StatusLineShowsThePortConditionWhileItIsNotOk) {
    rig.settings().StatusInDisplay = 1;
    rig.state().portCondition = PortCondition::Gone;
    auto calls = Drawn();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "COM 1  device gone" + kBlanks);
}

TEST_F(PanelTexts, BlankLinesWithoutCarrierOrTraffic) {
    rig.settings().SpyConnectInDisplay = 1;
    rig.settings().SpySpeedInDisplay = 1;
    rig.shared.spy.connectText = "14400/ARQ";
    auto calls = Drawn();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, kBlanks);
    EXPECT_EQ(calls[1].text, kBlanks);
    EXPECT_EQ(calls[1].format, DT_NOPREFIX);
    rig.settings().RDTDSpeedUpdate = 0;
    EXPECT_EQ(Drawn().size(), 1u);
}

TEST_F(PanelTexts, LongConnectTextIsCut) {
    rig.settings().SpyConnectInDisplay = 1;
    rig.shared.spy.connectText = std::string(100, 'C');
    rig.shared.lamps.serial[kDCD] = true;
    auto calls = Drawn();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text.size(), kTextLimit);
}

TEST_F(PanelTexts, NoneOnTheOtherLayouts) {
    rig.settings().StatusInDisplay = 1;
    for (int layout : {1, 2, 6, -3}) {
        rig.settings().NewOrientation = static_cast<std::int16_t>(layout);
        EXPECT_TRUE(Drawn().empty()) << layout;
    }
}

TEST(SpyFont, LogicalFontFromTheSettingsReplacingThePreviousOne) {
    DisplayRig rig;
    rig.settings().FontSizeSPY = 14;
    rig.settings().FontStyleSPY = std::string(40, 'F');
    rig.display.CreateSpyFont();
    ASSERT_EQ(rig.text.fonts.size(), 1u);
    const LogFont& font = rig.text.fonts.at(rig.display.spyFont());
    EXPECT_EQ(font.height, 14);
    EXPECT_EQ(font.width, 0);
    EXPECT_EQ(font.weight, 0);
    EXPECT_EQ(font.italic, 0);
    EXPECT_EQ(font.charSet, 0);
    EXPECT_EQ(font.quality, 2);
    EXPECT_EQ(font.pitchAndFamily, 0x22);
    EXPECT_EQ(font.faceName, std::string(31, 'F'));
    // The glyphs keep to the rows that the last text line shows.
    EXPECT_EQ(font.inkRows, 14 - 3);
}

TEST(Splash, CentredBorderedPopupDrawnOnce) {
    DisplayRig rig;
    rig.windows.setScreen(Size{640, 480});
    rig.display.ShowSplash(rig.window);
    HWND splash = rig.state().splash;
    ASSERT_NE(splash, 0u);
    const WindowState& w = *rig.windows.system.window(splash);
    EXPECT_EQ(w.rect, (Rect{226, 146, 226 + 190, 146 + 191}));
    EXPECT_EQ(w.fullStyle(), WS_POPUP | WS_VISIBLE | WS_BORDER);
    EXPECT_EQ(w.text, "");
    EXPECT_EQ(w.owner, rig.window);
    ASSERT_NE(rig.windows.system.lastPainted(splash), nullptr);
    EXPECT_EQ(*rig.windows.system.lastPainted(splash), LoadBitmap("SPLASH").value());
    EXPECT_EQ(rig.windowing.paints, 1);
}

TEST(Splash, OddScreenSizesRoundHalvesAwayFromZero) {
    DisplayRig rig;
    rig.display.SetBitmapLoader([](std::string_view) { return Image(5, 4); });
    rig.windows.setScreen(Size{10, 7});
    rig.display.ShowSplash(rig.window);
    // 5 - 2.5 = 2.5 gives 3; 3.5 - 2 = 1.5 gives 2.
    EXPECT_EQ(rig.windows.system.GetWindowRect(rig.state().splash), (Rect{3, 2, 10, 8}));
}

}  // namespace
}  // namespace lg
