// The actions on the active dialog: clicks, texts, spinners, list entries, keys, the dump of its
// controls and the answer of the colour dialog.
#include <array>
#include <utility>

#include "platform/sim/scenario_line_parsers.h"

namespace lg::scenario_parse {

namespace {

// Scroll codes of a spinner, as Windows numbers them.
constexpr std::array<std::pair<const char*, std::uint16_t>, 7> kScrollCodes{{
    {"lineup", 0},
    {"linedown", 1},
    {"pageup", 2},
    {"pagedown", 3},
    {"top", 6},
    {"bottom", 7},
    {"endscroll", 8},
}};
constexpr std::array<std::pair<const char*, std::uint16_t>, 1> kKeys{{{"F1", 0x70}}};

int ControlId(LineCursor& cursor) {
    return static_cast<int>(Decimal(cursor.need("control id"), 0xFFFF));
}

}  // namespace

void ParseClickAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    action.controlId = ControlId(cursor);
}

void ParseControlTextAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    action.controlId = ControlId(cursor);
    action.text = cursor.quoted();
}

void ParseScrollAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    action.controlId = ControlId(cursor);
    action.code = Choice(cursor.need("scroll code"), kScrollCodes, "scroll code");
}

void ParseKeyAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    action.code = Choice(cursor.need("key"), kKeys, "key");
}

void ParseDumpAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context) {
    action.text = FileArgument(cursor, context, "dump file");
}

void ParseColourAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    const std::string_view first = cursor.need("R G B or cancel");
    if (first == "cancel") return;
    const auto red = static_cast<std::uint32_t>(Decimal(first, 255));
    const auto green = static_cast<std::uint32_t>(Decimal(cursor.need("green"), 255));
    const auto blue = static_cast<std::uint32_t>(Decimal(cursor.need("blue"), 255));
    action.colour = red | (green << 8) | (blue << 16);
}

}  // namespace lg::scenario_parse
