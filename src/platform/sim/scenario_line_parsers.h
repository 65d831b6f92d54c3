// The parsers of the scenario lines, one for each directive and one for the arguments of each
// action; scenario_parser.cpp picks them from a table by the line's first word. Each reads the
// rest of its line and throws ParseError for what does not fit.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/sim/machine_config.h"
#include "platform/sim/scenario.h"
#include "platform/sim/scenario_syntax.h"

namespace lg::scenario_parse {

struct MachineLines {
    std::array<int, kComPortCount> com{};  // line of the last machine line, 0: the default
    std::array<int, kLptPortCount> lpt{};
};

// What the lines read so far have made.
struct ParseState {
    Scenario scenario;
    ParseContext context;
    MachineLines machineLines;
    bool seenAt = false;  // an "at" line came
    std::uint64_t lastAt = 0;
};

using DirectiveParser = void (*)(LineCursor& cursor, ParseState& state, int lineNo);

// The machine: machine, modem, windows, dos, start and ticks lines.
void ParseMachineLine(LineCursor& cursor, ParseState& state, int lineNo);
void ParseModemLine(LineCursor& cursor, ParseState& state, int lineNo);
void ParseWindowsLine(LineCursor& cursor, ParseState& state, int lineNo);
void ParseDosLine(LineCursor& cursor, ParseState& state, int lineNo);
void ParseStartLine(LineCursor& cursor, ParseState& state, int lineNo);
void ParseTicksLine(LineCursor& cursor, ParseState& state, int lineNo);
// "at MS ACTION": the time, the action word and the action's arguments.
void ParseAtLine(LineCursor& cursor, ParseState& state, int lineNo);

using ActionParser = void (*)(LineCursor& cursor, ScenarioAction& action,
                              const ParseContext& context);

// Actions without arguments.
void ParseNoArguments(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);

// The devices of the emulated PC: line, lpt, receive, ring, hangup and the second program.
void ParseLineAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);
void ParseLptAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);
void ParseReceiveAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);
void ParseRingAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);
// hangup and program open: a port.
void ParsePortAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);
void ParseProgramWriteAction(LineCursor& cursor, ScenarioAction& action,
                             const ParseContext& context);

// What reaches the program through the window system: answer, menu, snapshot, mouse, history.
void ParseAnswerAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);
void ParseMenuAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);
void ParseSnapshotAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);
void ParseMouseAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);
void ParseHistoryAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);

// The active dialog: click, text, select, dblclick, scroll, key, dump and colour.
void ParseClickAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);
// text, select and dblclick: a control and a quoted text.
void ParseControlTextAction(LineCursor& cursor, ScenarioAction& action,
                            const ParseContext& context);
void ParseScrollAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);
void ParseKeyAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);
void ParseDumpAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);
void ParseColourAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);

// The windows of other programs on the emulated desktop: "window NAME VERB ...".
constexpr std::string_view kProgramWindowName = "lineglow";
void ParseWindowAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context);

// The checks that need the whole file; their errors name their own line.
void CheckWholeScenario(const ParseState& state);

}  // namespace lg::scenario_parse
