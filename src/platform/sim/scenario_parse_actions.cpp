// The "at" lines: the time, the action word and, from the table of actions, the parser of the
// action's arguments.
#include <algorithm>
#include <iterator>

#include "platform/sim/scenario_line_parsers.h"

namespace lg {

namespace {

using namespace scenario_parse;

struct ActionEntry {
    std::string_view word;  // of a literal, so its data() ends in a null
    ActionKind kind;
    bool needsEmulatedPc;
    ActionParser parse;
};

constexpr ActionEntry kActions[] = {
    {"line", ActionKind::Line, true, ParseLineAction},
    {"lpt", ActionKind::Lpt, true, ParseLptAction},
    {"receive", ActionKind::Receive, true, ParseReceiveAction},
    {"ring", ActionKind::Ring, true, ParseRingAction},
    {"hangup", ActionKind::Hangup, true, ParsePortAction},
    {"program open", ActionKind::ProgramOpen, true, ParsePortAction},
    {"program write", ActionKind::ProgramWrite, true, ParseProgramWriteAction},
    {"program close", ActionKind::ProgramClose, true, ParseNoArguments},
    {"answer", ActionKind::Answer, false, ParseAnswerAction},
    {"close", ActionKind::Close, false, ParseNoArguments},
    {"endsession", ActionKind::EndSession, false, ParseNoArguments},
    {"menu", ActionKind::Menu, false, ParseMenuAction},
    {"snapshot", ActionKind::Snapshot, false, ParseSnapshotAction},
    {"window", ActionKind::Window, true, ParseWindowAction},
    {"end", ActionKind::End, false, ParseNoArguments},
    {"click", ActionKind::Click, false, ParseClickAction},
    {"text", ActionKind::Text, false, ParseControlTextAction},
    {"scroll", ActionKind::Scroll, false, ParseScrollAction},
    {"select", ActionKind::Select, false, ParseControlTextAction},
    {"dblclick", ActionKind::DoubleClick, false, ParseControlTextAction},
    {"key", ActionKind::Key, false, ParseKeyAction},
    {"ok", ActionKind::Ok, false, ParseNoArguments},
    {"cancel", ActionKind::Cancel, false, ParseNoArguments},
    {"dump", ActionKind::Dump, false, ParseDumpAction},
    {"colour", ActionKind::Colour, false, ParseColourAction},
    {"mouse", ActionKind::Mouse, false, ParseMouseAction},
    {"history", ActionKind::History, false, ParseHistoryAction},
};

const ActionEntry& EntryFor(ActionKind kind) {
    for (const auto& entry : kActions) {
        if (entry.kind == kind) return entry;
    }
    return kActions[std::size(kActions) - 1];
}

const ActionEntry& ActionWord(LineCursor& cursor) {
    const std::string_view first = cursor.need("action");
    std::string word(first);
    if (word == "program") {
        const std::string_view second = cursor.need("program action (open, write or close)");
        word += " ";
        word += second;
        if (second != "open" && second != "write" && second != "close") {
            Fail("unknown action " + Quote(word) + " (program takes open, write or close)");
        }
    }
    for (const auto& entry : kActions) {
        if (word == entry.word) return entry;
    }
    Fail("unknown action " + Quote(word));
}

constexpr std::uint64_t kLatestTime = 1ull << 53;

}  // namespace

const char* ActionName(ActionKind kind) {
    return EntryFor(kind).word.data();
}

bool ActionNeedsEmulatedPc(const Action& action) {
    return EntryFor(action.kind).needsEmulatedPc;
}

bool OpensWindows(const Scenario& scenario) {
    return std::any_of(scenario.actions.begin(), scenario.actions.end(),
                       [](const Action& action) { return action.kind == ActionKind::Window; });
}

namespace scenario_parse {

void ParseAtLine(LineCursor& cursor, ParseState& state, int lineNo) {
    ScenarioAction action;
    action.line = lineNo;
    action.at = Decimal(cursor.need("time in milliseconds"), kLatestTime);
    if (state.seenAt && action.at < state.lastAt) {
        Fail("time goes backwards (" + std::to_string(action.at) + " after " +
             std::to_string(state.lastAt) + ")");
    }
    state.seenAt = true;
    state.lastAt = action.at;
    const ActionEntry& entry = ActionWord(cursor);
    action.kind = entry.kind;
    entry.parse(cursor, action, state.context);
    cursor.expectEnd();
    state.scenario.actions.push_back(std::move(action));
}

void ParseNoArguments(LineCursor&, ScenarioAction&, const ParseContext&) {}

}  // namespace scenario_parse

}  // namespace lg
