// The machine lines: the ports and their devices, the modem's port, the versions the platform
// reports, the wall clock and the tick count at time 0.
#include <array>

#include "platform/ascii_text.h"
#include "platform/sim/scenario_line_parsers.h"
#include "platform/sim/sim_clock.h"

namespace lg::scenario_parse {

namespace {

// M.m or M.mm; one minor digit counts as tenths, as "3.1" stands for 3.10.
VersionNumber Version(std::string_view token) {
    const std::size_t dot = token.find('.');
    const std::string_view major = token.substr(0, dot);
    const std::string_view minor = dot == std::string_view::npos ? "" : token.substr(dot + 1);
    const auto allDigits = [](std::string_view t) {
        if (t.empty()) return false;
        for (char c : t) {
            if (c < '0' || c > '9') return false;
        }
        return true;
    };
    if (!allDigits(major) || major.size() > 3 || !allDigits(minor) || minor.size() > 2) {
        Fail("bad version " + Quote(token) + " (expected M.mm)");
    }
    VersionNumber version;
    version.major = static_cast<int>(Decimal(major, 255));
    version.minor = static_cast<int>(Decimal(minor, 99));
    if (minor.size() == 1) version.minor *= 10;
    return version;
}

// "NNNN-NN-NN" with separator sep: the three numbers.
std::array<int, 3> ThreeNumbers(std::string_view token, char sep, std::array<std::size_t, 3> widths,
                                const char* what) {
    std::array<int, 3> numbers{};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t width = widths[i];
        if (pos + width > token.size()) Fail(std::string("bad ") + what + " " + Quote(token));
        for (std::size_t k = 0; k < width; ++k) {
            const char c = token[pos + k];
            if (c < '0' || c > '9') Fail(std::string("bad ") + what + " " + Quote(token));
            numbers[i] = numbers[i] * 10 + (c - '0');
        }
        pos += width;
        if (i < 2) {
            if (pos >= token.size() || token[pos] != sep) {
                Fail(std::string("bad ") + what + " " + Quote(token));
            }
            ++pos;
        }
    }
    if (pos != token.size()) Fail(std::string("bad ") + what + " " + Quote(token));
    return numbers;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

DateTime StartTime(LineCursor& cursor) {
    const std::string_view dateToken = cursor.need("date (YYYY-MM-DD)");
    const auto date = ThreeNumbers(dateToken, '-', {4, 2, 2}, "date");
    if (date[0] < 1900 || date[1] < 1 || date[1] > 12 || date[2] < 1 ||
        date[2] > DaysInMonth(date[0], date[1])) {
        Fail("bad date " + Quote(dateToken));
    }
    const std::string_view timeToken = cursor.need("time (HH:MM:SS)");
    const auto time = ThreeNumbers(timeToken, ':', {2, 2, 2}, "time");
    if (time[0] > 23 || time[1] > 59 || time[2] > 59) Fail("bad time " + Quote(timeToken));
    cursor.expectEnd();
    DateTime start;
    start.year = static_cast<std::int16_t>(date[0]);
    start.month = static_cast<std::int16_t>(date[1]);
    start.day = static_cast<std::int16_t>(date[2]);
    start.hour = static_cast<std::int16_t>(time[0]);
    start.minute = static_cast<std::int16_t>(time[1]);
    start.second = static_cast<std::int16_t>(time[2]);
    return DateTimeWithWeekday(start);
}

// "present|none [base 0xNNN]"
void ParseLptPort(LineCursor& cursor, LptPortConfig& port) {
    const std::string_view presence = cursor.need("present or none");
    if (presence != "present" && presence != "none") {
        Fail("bad parallel port state " + Quote(presence) + " (expected present|none)");
    }
    port.present = presence == "present";
    while (!cursor.atEnd()) {
        const std::string_view option = cursor.word();
        if (option != "base") Fail("unexpected " + Quote(option) + " (LPT lines take base)");
        port.base = static_cast<std::uint16_t>(Hex(cursor.need("base address"), 0xFFFD));
        if (port.base == 0) Fail("bad base address '0x0'");
    }
}

// "MODEL [base 0xNNN] [irq N]"
void ParseComPort(LineCursor& cursor, ComPortConfig& port) {
    const std::string_view model = cursor.need("UART model");
    const auto type = UartTypeFromName(model);
    if (!type) Fail("bad UART model " + Quote(model) + " (expected 8250|16450|16550|16550A|none)");
    port.type = *type;
    while (!cursor.atEnd()) {
        const std::string_view option = cursor.word();
        if (option == "base") {
            port.base = static_cast<std::uint16_t>(Hex(cursor.need("base address"), 0xFFF8));
            if (port.base == 0) Fail("bad base address '0x0'");
        } else if (option == "irq") {
            port.irq = static_cast<std::uint8_t>(Decimal(cursor.need("IRQ"), 15));
        } else {
            Fail("unexpected " + Quote(option) + " (COM lines take base and irq)");
        }
    }
}

}  // namespace

void ParseMachineLine(LineCursor& cursor, ParseState& state, int lineNo) {
    if (state.seenAt) Fail("'machine' lines must come before the first 'at'");
    const std::string_view portToken = cursor.need("port");
    const bool parallel = portToken.size() == 4 && EqualNoCase(portToken.substr(0, 3), "LPT");
    if (parallel) {
        const int number = LptPort(portToken);
        ParseLptPort(cursor, state.scenario.machine.lpt[number - 1]);
        state.machineLines.lpt[number - 1] = lineNo;
    } else {
        const int number = ComPort(portToken);
        ParseComPort(cursor, state.scenario.machine.com[number - 1]);
        state.machineLines.com[number - 1] = lineNo;
    }
}

void ParseModemLine(LineCursor& cursor, ParseState& state, int) {
    state.scenario.machine.modemPort = ComPort(cursor.need("port"));
    cursor.expectEnd();
}

void ParseWindowsLine(LineCursor& cursor, ParseState& state, int) {
    state.scenario.machine.windows = Version(cursor.need("version"));
    cursor.expectEnd();
}

void ParseDosLine(LineCursor& cursor, ParseState& state, int) {
    state.scenario.machine.dos = Version(cursor.need("version"));
    cursor.expectEnd();
}

void ParseStartLine(LineCursor& cursor, ParseState& state, int) {
    state.scenario.machine.start = StartTime(cursor);
}

void ParseTicksLine(LineCursor& cursor, ParseState& state, int) {
    if (state.seenAt) Fail("'ticks' must come before the first 'at'");
    state.scenario.machine.tickBase =
        static_cast<std::uint32_t>(Decimal(cursor.need("tick count"), 0xFFFFFFFFu));
    cursor.expectEnd();
}

}  // namespace lg::scenario_parse
