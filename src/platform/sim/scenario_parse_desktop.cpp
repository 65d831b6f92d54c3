// The actions on the windows of other programs on the emulated desktop: "window NAME VERB ...".
#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/messages.h"
#include "platform/sim/scenario_line_parsers.h"

namespace lg::scenario_parse {

namespace {

// The windows of other programs: a terminal program's main window (sizable, with both boxes),
// one of fixed size, a dialog, and a window without a minimise box.
constexpr std::array<std::pair<const char*, std::uint32_t>, 4> kWindowKinds{{
    {"normal",
     WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX},
    {"fixed", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX},
    {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU},
    {"nominimize", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME},
}};
constexpr std::array<std::pair<const char*, WindowVerb>, 8> kWindowVerbs{{
    {"open", WindowVerb::Open},
    {"activate", WindowVerb::Activate},
    {"minimize", WindowVerb::Minimize},
    {"restore", WindowVerb::Restore},
    {"move", WindowVerb::Move},
    {"size", WindowVerb::Size},
    {"close", WindowVerb::Close},
    {"snapshot", WindowVerb::Snapshot},
}};
constexpr std::uint64_t kMaxCoordinate = 10000;

std::string_view WindowName(LineCursor& cursor) {
    const std::string_view name = cursor.need("window name");
    const bool wordLike =
        name.size() <= 32 && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
        });
    if (!wordLike) {
        Fail("bad window name " + Quote(name) + " (letters, digits, - and _, at most 32)");
    }
    return name;
}

int Coordinate(LineCursor& cursor, const char* what, std::uint64_t min) {
    const std::string_view token = cursor.need(what);
    const auto value = Decimal(token, kMaxCoordinate);
    if (value < min) Fail(std::string("bad ") + what + " " + Quote(token));
    return static_cast<int>(value);
}

}  // namespace

void ParseWindowAction(LineCursor& cursor, ScenarioAction& action, const ParseContext& context) {
    action.windowName = std::string(WindowName(cursor));
    action.windowVerb = Choice(cursor.need("window action"), kWindowVerbs, "window action");
    const bool program = action.windowName == kProgramWindowName;
    if (program && action.windowVerb != WindowVerb::Activate) {
        Fail("the program's own window 'lineglow' can only be activated");
    }
    switch (action.windowVerb) {
        case WindowVerb::Open:
            action.x = Coordinate(cursor, "x", 0);
            action.y = Coordinate(cursor, "y", 0);
            action.width = Coordinate(cursor, "width", 1);
            action.height = Coordinate(cursor, "height", 1);
            action.windowStyle = kWindowKinds[0].second;
            if (!cursor.atEnd() && cursor.peek() != '"') {
                const std::string_view word = cursor.word();
                if (word == "owner") {
                    action.windowOwner = std::string(WindowName(cursor));
                } else {
                    action.windowStyle = Choice(word, kWindowKinds, "window kind");
                    if (!cursor.atEnd() && cursor.peek() != '"') {
                        const std::string_view next = cursor.word();
                        if (next != "owner") Fail("unexpected " + Quote(next));
                        action.windowOwner = std::string(WindowName(cursor));
                    }
                }
            }
            action.windowTitle = cursor.atEnd() ? action.windowName : cursor.quoted();
            break;
        case WindowVerb::Move:
            action.x = Coordinate(cursor, "x", 0);
            action.y = Coordinate(cursor, "y", 0);
            break;
        case WindowVerb::Size:
            action.width = Coordinate(cursor, "width", 1);
            action.height = Coordinate(cursor, "height", 1);
            break;
        case WindowVerb::Snapshot:
            action.text = SnapshotFile(cursor, context);
            break;
        case WindowVerb::Activate:
        case WindowVerb::Minimize:
        case WindowVerb::Restore:
        case WindowVerb::Close:
            break;
    }
}

}  // namespace lg::scenario_parse
