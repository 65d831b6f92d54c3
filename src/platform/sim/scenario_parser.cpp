#include "platform/sim/scenario_parser.h"

#include <algorithm>

#include "platform/core/escaped_text.h"
#include "platform/posix/regular_file.h"
#include "platform/sim/scenario_line_parsers.h"

namespace lg {

namespace {

using namespace scenario_parse;

struct Directive {
    std::string_view word;
    DirectiveParser parse;
};

constexpr Directive kDirectives[] = {
    {"machine", ParseMachineLine}, {"modem", ParseModemLine}, {"windows", ParseWindowsLine},
    {"dos", ParseDosLine},         {"start", ParseStartLine}, {"ticks", ParseTicksLine},
    {"at", ParseAtLine},
};

void ParseLine(std::string_view text, int lineNo, ParseState& state) {
    LineCursor cursor(text);
    if (cursor.atEnd() || cursor.peek() == '#') return;
    const std::string_view word = cursor.word();
    for (const Directive& directive : kDirectives) {
        if (word == directive.word) return directive.parse(cursor, state, lineNo);
    }
    Fail("unknown directive " + Quote(word));
}

}  // namespace

ScenarioParseResult ParseScenario(std::string_view text, std::string_view fileName) {
    ParseState state;
    state.scenario.fileName = std::string(fileName);
    state.context.folder = std::filesystem::path(state.scenario.fileName).parent_path();
    ScenarioParseResult result;
    int lineNo = 0;
    try {
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t end = std::min(text.find('\n', pos), text.size());
            std::string_view line = text.substr(pos, end - pos);
            pos = end + 1;
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            try {
                ParseLine(line, lineNo, state);
            } catch (const ParseError& error) {
                throw ParseError{EscapedForMessage(fileName) + ":" + std::to_string(lineNo) + ": " +
                                 error.what};
            }
        }
        CheckWholeScenario(state);
    } catch (const ParseError& error) {
        result.error = error.what;
        return result;
    }
    result.scenario = std::move(state.scenario);
    return result;
}

ScenarioParseResult LoadScenario(const std::string& path) {
    BoundedRead file = ReadRegularFile(path, kMaxScenarioBytes);
    if (!file.ok) {
        ScenarioParseResult result;
        result.error =
            EscapedForMessage(path) + ":0: cannot read the scenario file (" + file.error + ")";
        return result;
    }
    return ParseScenario(file.content, path);
}

}  // namespace lg
