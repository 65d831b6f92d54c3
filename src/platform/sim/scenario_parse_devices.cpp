// The actions of the emulated PC's devices: the cable's status lines and parallel registers,
// bytes from the line, the modem's ring and hang-up, and the second program on a port.
#include <array>
#include <utility>

#include "platform/sim/scenario_line_parsers.h"

namespace lg::scenario_parse {

namespace {

constexpr std::array<std::pair<const char*, StatusLine>, 4> kStatusLines{{
    {"cts", StatusLine::Cts},
    {"dsr", StatusLine::Dsr},
    {"dcd", StatusLine::Dcd},
    {"ri", StatusLine::Ri},
}};
constexpr std::array<std::pair<const char*, LineDrive>, 3> kDrives{{
    {"on", LineDrive::On},
    {"off", LineDrive::Off},
    {"auto", LineDrive::Auto},
}};
constexpr std::array<std::pair<const char*, LptRegister>, 3> kLptRegisters{{
    {"data", LptRegister::Data},
    {"status", LptRegister::Status},
    {"control", LptRegister::Control},
}};

}  // namespace

void ParseLineAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    action.port = ComPort(cursor.need("port"));
    action.statusLine = Choice(cursor.need("line name"), kStatusLines, "line name");
    action.drive = Choice(cursor.need("on, off or auto"), kDrives, "line state");
}

void ParseLptAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    action.port = LptPort(cursor.need("port"));
    action.lptRegister = Choice(cursor.need("register"), kLptRegisters, "register");
    action.value = static_cast<std::uint8_t>(Hex(cursor.need("value (0xNN)"), 0xFF));
}

void ParseReceiveAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    action.port = ComPort(cursor.need("port"));
    action.text = cursor.quoted();
}

void ParseRingAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    action.port = ComPort(cursor.need("port"));
    action.count = static_cast<int>(Decimal(cursor.need("ring count"), 1000));
    if (action.count == 0) Fail("bad ring count '0'");
}

void ParsePortAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    action.port = ComPort(cursor.need("port"));
}

void ParseProgramWriteAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    action.text = cursor.quoted();
}

}  // namespace lg::scenario_parse
