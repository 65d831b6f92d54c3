// The actions that reach the program through the window system: the answer to its next
// question, its system-menu commands, a mouse click, snapshots of its window and the export of
// its history.
#include <array>
#include <utility>

#include "platform/sim/scenario_line_parsers.h"

namespace lg::scenario_parse {

namespace {

constexpr std::array<std::pair<const char*, bool>, 2> kAnswers{{{"yes", true}, {"no", false}}};

}  // namespace

void ParseAnswerAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    action.yes = Choice(cursor.need("yes or no"), kAnswers, "answer");
}

void ParseMenuAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    action.menuId = static_cast<int>(Decimal(cursor.need("menu command id"), 0xFFFF));
}

void ParseSnapshotAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context) {
    action.text = SnapshotFile(cursor, context);
}

void ParseMouseAction(LineCursor& cursor, ScenarioAction& action, const ParseContext&) {
    const std::string_view verb = cursor.need("mouse action (click)");
    if (verb != "click") Fail("bad mouse action " + Quote(verb) + " (expected click)");
    action.x = static_cast<int>(Decimal(cursor.need("x"), 10000));
    action.y = static_cast<int>(Decimal(cursor.need("y"), 10000));
    if (!cursor.atEnd()) {
        const std::string_view key = cursor.word();
        if (key != "ctrl") Fail("unexpected " + Quote(key) + " (mouse click takes ctrl)");
        action.ctrl = true;
    }
}

void ParseHistoryAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context) {
    action.text = FileWithExtension(cursor, context, "history file", ".csv");
}

}  // namespace lg::scenario_parse
