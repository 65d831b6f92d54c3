// The row texts of the Comm Port Summary, character by character: the blanks line the values up
// under the dialog's column headings.
#include "portinfo/summary_columns.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "portinfo/port_summary.h"

namespace lg {
namespace {

PortProbe presentPort(std::uint8_t dataBits, std::uint8_t parity, std::uint8_t stopBits,
                      std::uint32_t baud) {
    PortProbe p;
    p.present = true;
    p.dataBits = dataBits;
    p.parity = parity;
    p.stopBits = stopBits;
    p.baudField = baud;
    return p;
}

TEST(SummaryColumns, PortTextTakesTheBiosBaseTheMonitorsBaseOrNothing) {
    PortProbe bios;
    bios.biosBase = 0x3F8;
    EXPECT_EQ(PortColumnText(1, bios, 2, 0x3F8, UartChip::Uart16550A), "  1   03F8  16550A");
    bios.biosBase = 0x3E8;
    EXPECT_EQ(PortColumnText(3, bios, 2, 0x2E8, UartChip::NoUart), "  3   03E8   -");
    PortProbe none;
    EXPECT_EQ(PortColumnText(2, none, 2, 0x2F8, std::nullopt), "  2   02F8  ");
    EXPECT_EQ(PortColumnText(4, none, 2, 0x2E8, std::nullopt), "  4      ");
}

TEST(SummaryColumns, LineTextShowsTheLinesOfAPresentPortOnly) {
    PortProbe p;
    p.present = true;
    p.irq = 3;
    p.cts = true;
    p.dcd = true;
    p.dsr = true;
    EXPECT_EQ(LineColumnText(2, p), "  2      3     *     -     *      *");
    PortProbe absent;
    absent.irq = 4;
    EXPECT_EQ(LineColumnText(1, absent), "  1      4   ");
    absent.irq = -99;
    EXPECT_EQ(LineColumnText(1, absent), "  1           ");
    absent.irq = 0;
    EXPECT_EQ(LineColumnText(1, absent), "  1           ");
    absent.irq = 15;
    EXPECT_EQ(LineColumnText(4, absent), "  4      15 ") << "the room after it taken";
}

// Where each mark of a row falls, in blanks from the row's start: a digit is as wide as two
// blanks in the dialog's font, as one in a fixed-width font.
std::vector<std::size_t> markPlaces(const std::string& text, TextPitch pitch) {
    std::vector<std::size_t> places;
    std::size_t x = 0;
    for (char c : text) {
        if (c == '*' || c == '-') places.push_back(x);
        x +=
            std::isdigit(static_cast<unsigned char>(c)) && pitch == TextPitch::Proportional ? 2 : 1;
    }
    return places;
}

TEST(SummaryColumns, LineMarksStayUnderTheirHeadingsWhateverTheIrqsWidth) {
    auto row = [](std::int16_t irq, TextPitch pitch) {
        PortProbe p;
        p.present = true;
        p.irq = irq;
        p.cts = true;
        p.dcd = true;
        return LineColumnText(2, p, pitch);
    };
    struct Case {
        std::int16_t irq;
        const char* shown;  // nullptr: blank
    };
    const Case cases[] = {{3, "3"},   {-99, nullptr}, {0, nullptr},   {10, "10"},
                          {15, "15"}, {126, "126"},   {1234, "1234"}, {32767, "32767"}};
    for (TextPitch pitch : {TextPitch::Proportional, TextPitch::Fixed}) {
        const bool fixed = pitch == TextPitch::Fixed;
        const std::vector<std::size_t> oneDigit = markPlaces(row(3, pitch), pitch);
        ASSERT_EQ(oneDigit.size(), 4u);
        for (const Case& c : cases) {
            const std::string text = row(c.irq, pitch);
            SCOPED_TRACE(std::string(fixed ? "fixed: " : "dialog: ") + "\"" + text + "\"");
            if (c.shown) {
                EXPECT_NE(text.find(std::string(" ") + c.shown + " "), std::string::npos);
            } else {
                EXPECT_EQ(text.find_first_of("0123456789", 3), std::string::npos);
            }
            std::vector<std::size_t> expected = oneDigit;
            // Five digits are wider than all the blanks between the port number and the marks
            // in the dialog's font: only that row moves, by the one blank that still divides them.
            if (!fixed && c.irq == 32767)
                for (std::size_t& place : expected) ++place;
            EXPECT_EQ(markPlaces(text, pitch), expected);
        }
    }
    EXPECT_EQ(row(3, TextPitch::Fixed), row(3, TextPitch::Proportional))
        << "a one-digit IRQ is as wide as itself in both fonts";
}

TEST(SummaryColumns, SettingsText) {
    struct Case {
        PortProbe probe;
        const char* text;
    };
    const Case cases[] = {
        {presentPort(8, NOPARITY, ONESTOPBIT, 9600), "8  N  1    9600"},
        {presentPort(7, EVENPARITY, TWOSTOPBITS, CBR_56000), "7  E  2    57600"},
        {presentPort(5, ODDPARITY, ONE5STOPBITS, 110), "5  O  1.5 110"},
        {presentPort(8, MARKPARITY, ONESTOPBIT, 0), "8  M  1    "},
        {presentPort(8, SPACEPARITY, 7, 56000), "8  S  57600"},
        {presentPort(6, 9, ONESTOPBIT, 0xFF19), "61    115200"},
        {presentPort(8, NOPARITY, ONESTOPBIT, 115200), "8  N  1    115200"},
        {presentPort(8, NOPARITY, ONESTOPBIT, 3000000), "8  N  1    3000000"},
        {PortProbe{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SettingsColumnText(c.probe), c.text);
}

TEST(SummaryColumns, IniAndBaudTexts) {
    struct Case {
        PortIniEntries entries;
        const char* ini;
        const char* baud;
    };
    const Case cases[] = {
        {{std::nullopt, " - ", " -", "9600,n,8,1,x"}, "  -         -       -   8 N   1", "9600"},
        {{std::nullopt, " - ", " -", ""}, "  -         -       -", ""},
        {{"2E8", "3", "1", "19200,e,7,2,p"}, "2E8    3     1   7 E   2", "19200"},
        {{"3E8", "5", "0", "9600"}, "3E8    5     0", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniColumnText(c.entries), c.ini);
        EXPECT_EQ(BaudColumnText(c.entries), c.baud);
    }
}

TEST(SummaryColumns, LongValuesAreCutToTheirField) {
    PortIniEntries entries{std::string(49, 'B'), " - ", " -", ""};
    EXPECT_EQ(IniColumnText(entries), std::string(49, 'B'));
}

TEST(SummaryColumns, WatchedPort) {
    EXPECT_EQ(WatchedPortText(3), ": COM3");
    EXPECT_EQ(WatchedPortText(2), ": COM2");
    EXPECT_EQ(WatchedPortText(129), ": LPT1");
    EXPECT_EQ(WatchedPortText(130), ": LPT2");
    EXPECT_EQ(WatchedPortText(0), ": COM0") << "no port watched";
}

}  // namespace
}  // namespace lg
