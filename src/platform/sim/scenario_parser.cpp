#include "platform/sim/scenario_parser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <set>

#include "platform/core/ascii_text.h"
#include "platform/core/escaped_text.h"
#include "platform/core/regular_file.h"
#include "platform/messages.h"
#include "platform/sim/sim_clock.h"
#include "platform/uart_registers.h"

namespace lg {

namespace {

struct ParseError {
    std::string what;
};

[[noreturn]] void Fail(std::string what) {
    throw ParseError{std::move(what)};
}

// A token as messages show it, cut when it is long, its control bytes escaped.
std::string Quote(std::string_view text) {
    constexpr std::size_t kShown = 40;
    if (text.size() > kShown) return "'" + EscapedForMessage(text.substr(0, kShown)) + "...'";
    return "'" + EscapedForMessage(text) + "'";
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads one line word by word.
class LineCursor {
  public:
    explicit LineCursor(std::string_view text) : text_(text) {}

    bool atEnd() {
        skipBlanks();
        return pos_ >= text_.size();
    }
    char peek() {
        skipBlanks();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    // The next word; empty at the end of the line.
    std::string_view word() {
        skipBlanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }
    std::string_view need(const char* what) {
        const std::string_view next = word();
        if (next.empty()) Fail(std::string("missing ") + what);
        return next;
    }
    // A double-quoted text with its escapes.
    std::string quoted() {
        if (peek() != '"') Fail("expected a quoted text");
        ++pos_;
        std::string text;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return text;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (pos_ >= text_.size()) break;
            const char escape = text_[pos_++];
            switch (escape) {
                case 'r':
                    text += '\r';
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 't':
                    text += '\t';
                    break;
                case '\\':
                    text += '\\';
                    break;
                case '"':
                    text += '"';
                    break;
                case 'x': {
                    const int high = pos_ < text_.size() ? HexDigit(text_[pos_]) : -1;
                    const int low = pos_ + 1 < text_.size() ? HexDigit(text_[pos_ + 1]) : -1;
                    if (high < 0 || low < 0) {
                        Fail("bad escape " + Quote(text_.substr(pos_ - 2, 4)) +
                             " (\\x takes two hexadecimal digits)");
                    }
                    text += static_cast<char>(high * 16 + low);
                    pos_ += 2;
                    break;
                }
                default:
                    Fail("bad escape " + Quote(text_.substr(pos_ - 2, 2)));
            }
        }
        Fail("unterminated string");
    }
    std::string_view rest() {
        skipBlanks();
        std::string_view tail = text_.substr(pos_);
        while (!tail.empty() && IsBlank(tail.back())) tail.remove_suffix(1);
        pos_ = text_.size();
        return tail;
    }
    void expectEnd() {
        if (!atEnd()) Fail("unexpected " + Quote(rest()));
    }

  private:
    void skipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    }
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::uint64_t Decimal(std::string_view token, std::uint64_t max) {
    if (token.empty() || token.size() > 18) Fail("bad number " + Quote(token));
    std::uint64_t value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') Fail("bad number " + Quote(token));
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > max) Fail("number out of range " + Quote(token));
    return value;
}

std::uint32_t Hex(std::string_view token, std::uint32_t max) {
    if (token.size() < 3 || token.size() > 10 || token[0] != '0' ||
        (token[1] != 'x' && token[1] != 'X')) {
        Fail("bad number " + Quote(token) + " (expected 0x and hexadecimal digits)");
    }
    std::uint64_t value = 0;
    for (char c : token.substr(2)) {
        const int digit = HexDigit(c);
        if (digit < 0) Fail("bad number " + Quote(token));
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    if (value > max) Fail("number out of range " + Quote(token));
    return static_cast<std::uint32_t>(value);
}

// COMn or LPTn (any case), n from 1 to count; 0 when the token names the other kind of port.
int PortNumber(std::string_view token, std::string_view prefix, int count) {
    if (token.size() == 4 && EqualNoCase(token.substr(0, 3), prefix)) {
        const int n = token[3] - '0';
        if (n >= 1 && n <= count) return n;
    }
    Fail("bad port " + Quote(token) + " (expected " + std::string(prefix) + "1 to " +
         std::string(prefix) + std::to_string(count) + ")");
}

int ComPort(std::string_view token) {
    return PortNumber(token, "COM", kComPortCount);
}
int LptPort(std::string_view token) {
    return PortNumber(token, "LPT", kLptPortCount);
}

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

template <typename T, std::size_t N>
T Choice(std::string_view token, const std::array<std::pair<const char*, T>, N>& choices,
         const char* what) {
    for (const auto& [name, value] : choices) {
        if (token == name) return value;
    }
    std::string expected;
    for (const auto& [name, value] : choices) {
        expected += expected.empty() ? "" : "|";
        expected += name;
    }
    Fail("bad " + std::string(what) + " " + Quote(token) + " (expected " + expected + ")");
}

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
constexpr std::array<std::pair<const char*, bool>, 2> kAnswers{{{"yes", true}, {"no", false}}};

struct ParseContext {
    std::filesystem::path folder;
};

struct ActionEntry {
    const char* word;
    ActionKind kind;
    bool needsEmulatedPc;
};

constexpr ActionEntry kActions[] = {
    {"line", ActionKind::Line, true},
    {"lpt", ActionKind::Lpt, true},
    {"receive", ActionKind::Receive, true},
    {"ring", ActionKind::Ring, true},
    {"hangup", ActionKind::Hangup, true},
    {"program open", ActionKind::ProgramOpen, true},
    {"program write", ActionKind::ProgramWrite, true},
    {"program close", ActionKind::ProgramClose, true},
    {"answer", ActionKind::Answer, false},
    {"close", ActionKind::Close, false},
    {"endsession", ActionKind::EndSession, false},
    {"menu", ActionKind::Menu, false},
    {"snapshot", ActionKind::Snapshot, false},
    {"window", ActionKind::Window, true},
    {"end", ActionKind::End, false},
    {"click", ActionKind::Click, false},
    {"text", ActionKind::Text, false},
    {"scroll", ActionKind::Scroll, false},
    {"select", ActionKind::Select, false},
    {"dblclick", ActionKind::DoubleClick, false},
    {"key", ActionKind::Key, false},
    {"ok", ActionKind::Ok, false},
    {"cancel", ActionKind::Cancel, false},
    {"dump", ActionKind::Dump, false},
    {"colour", ActionKind::Colour, false},
    {"mouse", ActionKind::Mouse, false},
    {"history", ActionKind::History, false},
};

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

// The rest of the line, or a quoted TEXT, taken from the scenario's folder when relative.
std::string FileArgument(LineCursor& cursor, const ParseContext& context, const char* what) {
    const std::string file = cursor.peek() == '"' ? cursor.quoted() : std::string(cursor.rest());
    if (file.empty()) Fail(std::string("missing ") + what);
    const std::filesystem::path path(file);
    return (path.is_absolute() ? path : context.folder / path).string();
}

const ActionEntry& EntryFor(ActionKind kind) {
    for (const auto& entry : kActions) {
        if (entry.kind == kind) return entry;
    }
    return kActions[std::size(kActions) - 1];
}

// The windows of other programs: a terminal program's main window (sizable, with both boxes),
// one of fixed size, a dialog, and a window without a minimise box.
constexpr std::array<std::pair<const char*, std::uint32_t>, 4> kWindowKinds{{
    {"normal", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                   WS_MAXIMIZEBOX},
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
constexpr std::string_view kProgramWindowName = "lineglow";
constexpr std::uint64_t kMaxCoordinate = 10000;

std::string_view WindowName(LineCursor& cursor) {
    const std::string_view name = cursor.need("window name");
    const bool wordLike = name.size() <= 32 && std::all_of(name.begin(), name.end(), [](char c) {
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

// The rest of the line, or a quoted TEXT, that must end in extension; taken from the
// scenario's folder when relative.
std::string FileWithExtension(LineCursor& cursor, const ParseContext& context, const char* what,
                              const char* extension) {
    const std::string file = cursor.peek() == '"' ? cursor.quoted() : std::string(cursor.rest());
    if (file.empty()) Fail(std::string("missing ") + what);
    const std::filesystem::path path(file);
    if (!EqualNoCase(path.extension().string(), extension)) {
        Fail(std::string(what) + " " + Quote(file) + " must end in " + extension);
    }
    return (path.is_absolute() ? path : context.folder / path).string();
}

std::string SnapshotFile(LineCursor& cursor, const ParseContext& context) {
    return FileWithExtension(cursor, context, "snapshot file", ".png");
}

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

void ParseArguments(LineCursor& cursor, ScenarioAction& action, const ParseContext& context) {
    switch (action.kind) {
        case ActionKind::Line:
            action.port = ComPort(cursor.need("port"));
            action.statusLine = Choice(cursor.need("line name"), kStatusLines, "line name");
            action.drive = Choice(cursor.need("on, off or auto"), kDrives, "line state");
            break;
        case ActionKind::Lpt:
            action.port = LptPort(cursor.need("port"));
            action.lptRegister = Choice(cursor.need("register"), kLptRegisters, "register");
            action.value = static_cast<std::uint8_t>(Hex(cursor.need("value (0xNN)"), 0xFF));
            break;
        case ActionKind::Receive:
            action.port = ComPort(cursor.need("port"));
            action.text = cursor.quoted();
            break;
        case ActionKind::Ring:
            action.port = ComPort(cursor.need("port"));
            action.count = static_cast<int>(Decimal(cursor.need("ring count"), 1000));
            if (action.count == 0) Fail("bad ring count '0'");
            break;
        case ActionKind::Hangup:
        case ActionKind::ProgramOpen:
            action.port = ComPort(cursor.need("port"));
            break;
        case ActionKind::ProgramWrite:
            action.text = cursor.quoted();
            break;
        case ActionKind::Answer:
            action.yes = Choice(cursor.need("yes or no"), kAnswers, "answer");
            break;
        case ActionKind::Menu:
            action.menuId = static_cast<int>(Decimal(cursor.need("menu command id"), 0xFFFF));
            break;
        case ActionKind::Snapshot:
            action.text = SnapshotFile(cursor, context);
            break;
        case ActionKind::Window:
            ParseWindowAction(cursor, action, context);
            break;
        case ActionKind::Click:
            action.controlId = ControlId(cursor);
            break;
        case ActionKind::Text:
        case ActionKind::Select:
        case ActionKind::DoubleClick:
            action.controlId = ControlId(cursor);
            action.text = cursor.quoted();
            break;
        case ActionKind::Scroll:
            action.controlId = ControlId(cursor);
            action.code = Choice(cursor.need("scroll code"), kScrollCodes, "scroll code");
            break;
        case ActionKind::Key:
            action.code = Choice(cursor.need("key"), kKeys, "key");
            break;
        case ActionKind::Dump:
            action.text = FileArgument(cursor, context, "dump file");
            break;
        case ActionKind::History:
            action.text = FileWithExtension(cursor, context, "history file", ".csv");
            break;
        case ActionKind::Colour: {
            const std::string_view first = cursor.need("R G B or cancel");
            if (first == "cancel") break;
            const auto red = static_cast<std::uint32_t>(Decimal(first, 255));
            const auto green = static_cast<std::uint32_t>(Decimal(cursor.need("green"), 255));
            const auto blue = static_cast<std::uint32_t>(Decimal(cursor.need("blue"), 255));
            action.colour = red | (green << 8) | (blue << 16);
            break;
        }
        case ActionKind::Mouse: {
            const std::string_view verb = cursor.need("mouse action (click)");
            if (verb != "click") Fail("bad mouse action " + Quote(verb) + " (expected click)");
            action.x = static_cast<int>(Decimal(cursor.need("x"), 10000));
            action.y = static_cast<int>(Decimal(cursor.need("y"), 10000));
            if (!cursor.atEnd()) {
                const std::string_view key = cursor.word();
                if (key != "ctrl") Fail("unexpected " + Quote(key) + " (mouse click takes ctrl)");
                action.ctrl = true;
            }
            break;
        }
        case ActionKind::ProgramClose:
        case ActionKind::Close:
        case ActionKind::EndSession:
        case ActionKind::End:
        case ActionKind::Ok:
        case ActionKind::Cancel:
            break;
    }
    cursor.expectEnd();
}

ActionKind ActionWord(LineCursor& cursor) {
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
        if (word == entry.word) return entry.kind;
    }
    Fail("unknown action " + Quote(word));
}

struct MachineLines {
    std::array<int, kComPortCount> com{};  // line of the last machine line, 0: the default
    std::array<int, kLptPortCount> lpt{};
};

void ParseMachine(LineCursor& cursor, MachineConfig& machine, MachineLines& lines, int lineNo) {
    const std::string_view portToken = cursor.need("port");
    const bool parallel = portToken.size() == 4 && EqualNoCase(portToken.substr(0, 3), "LPT");
    if (parallel) {
        LptPortConfig& port = machine.lpt[LptPort(portToken) - 1];
        const std::string_view state = cursor.need("present or none");
        if (state != "present" && state != "none") {
            Fail("bad parallel port state " + Quote(state) + " (expected present|none)");
        }
        port.present = state == "present";
        while (!cursor.atEnd()) {
            const std::string_view option = cursor.word();
            if (option != "base") Fail("unexpected " + Quote(option) + " (LPT lines take base)");
            port.base = static_cast<std::uint16_t>(Hex(cursor.need("base address"), 0xFFFD));
            if (port.base == 0) Fail("bad base address '0x0'");
        }
        lines.lpt[&port - machine.lpt.data()] = lineNo;
        return;
    }
    const int number = ComPort(portToken);
    ComPortConfig& port = machine.com[number - 1];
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
    lines.com[number - 1] = lineNo;
}

// Two devices on the same addresses: reported at the later of their machine lines.
void CheckAddresses(const MachineConfig& machine, const MachineLines& lines,
                    const std::string& fileName) {
    struct Device {
        std::string name;
        std::uint32_t base;
        std::uint32_t size;
        int line;
    };
    std::vector<Device> devices;
    for (int i = 0; i < kComPortCount; ++i) {
        if (machine.com[i].type == UartType::None) continue;
        devices.push_back({"COM" + std::to_string(i + 1), machine.com[i].base, uart::kRegisterCount,
                           lines.com[i]});
    }
    for (int i = 0; i < kLptPortCount; ++i) {
        if (!machine.lpt[i].present) continue;
        devices.push_back(
            {"LPT" + std::to_string(i + 1), machine.lpt[i].base, kLptRegisterCount, lines.lpt[i]});
    }
    for (std::size_t a = 0; a < devices.size(); ++a) {
        for (std::size_t b = a + 1; b < devices.size(); ++b) {
            const Device& x = devices[a];
            const Device& y = devices[b];
            if (x.base < y.base + y.size && y.base < x.base + x.size) {
                throw ParseError{fileName + ":" + std::to_string(std::max(x.line, y.line)) + ": " +
                                 x.name + " and " + y.name + " use the same I/O addresses"};
            }
        }
    }
}

}  // namespace

const char* ActionName(ActionKind kind) {
    return EntryFor(kind).word;
}

bool ActionNeedsEmulatedPc(const Action& action) {
    return EntryFor(action.kind).needsEmulatedPc;
}

bool OpensWindows(const Scenario& scenario) {
    return std::any_of(scenario.actions.begin(), scenario.actions.end(),
                       [](const Action& action) { return action.kind == ActionKind::Window; });
}

namespace {

class ScenarioReader {
  public:
    explicit ScenarioReader(std::string_view fileName) {
        scenario_.fileName = std::string(fileName);
        context_.folder = std::filesystem::path(scenario_.fileName).parent_path();
    }

    void line(std::string_view text, int lineNo) {
        LineCursor cursor(text);
        if (cursor.atEnd() || cursor.peek() == '#') return;
        const std::string_view word = cursor.word();
        MachineConfig& machine = scenario_.machine;
        if (word == "machine") {
            if (seenAt_) Fail("'machine' lines must come before the first 'at'");
            ParseMachine(cursor, machine, machineLines_, lineNo);
        } else if (word == "modem") {
            machine.modemPort = ComPort(cursor.need("port"));
            cursor.expectEnd();
        } else if (word == "windows") {
            machine.windows = Version(cursor.need("version"));
            cursor.expectEnd();
        } else if (word == "dos") {
            machine.dos = Version(cursor.need("version"));
            cursor.expectEnd();
        } else if (word == "start") {
            machine.start = StartTime(cursor);
        } else if (word == "ticks") {
            if (seenAt_) Fail("'ticks' must come before the first 'at'");
            machine.tickBase =
                static_cast<std::uint32_t>(Decimal(cursor.need("tick count"), 0xFFFFFFFFu));
            cursor.expectEnd();
        } else if (word == "at") {
            action(cursor, lineNo);
        } else {
            Fail("unknown directive " + Quote(word));
        }
    }

    // Checks that need the whole file; errors carry their own line.
    void finish() {
        for (const ScenarioAction& action : scenario_.actions) {
            const bool modemAction =
                action.kind == ActionKind::Ring || action.kind == ActionKind::Hangup;
            if (modemAction && action.port != scenario_.machine.modemPort) {
                throw ParseError{EscapedForMessage(scenario_.fileName) + ":" +
                                 std::to_string(action.line) + ": COM" +
                                 std::to_string(action.port) +
                                 " has no modem (the modem is on COM" +
                                 std::to_string(scenario_.machine.modemPort) + ")"};
            }
        }
        CheckAddresses(scenario_.machine, machineLines_, EscapedForMessage(scenario_.fileName));
        CheckWindowNames();
    }

    Scenario& scenario() { return scenario_; }

  private:
    // In file order, a window is opened before anything else is done to it, and not again
    // while it is open.
    void CheckWindowNames() {
        std::set<std::string> open;
        for (const ScenarioAction& action : scenario_.actions) {
            if (action.kind != ActionKind::Window || action.windowName == kProgramWindowName) {
                continue;
            }
            auto fail = [&](const std::string& what) {
                throw ParseError{EscapedForMessage(scenario_.fileName) + ":" +
                                 std::to_string(action.line) + ": " + what};
            };
            const std::string& name = action.windowName;
            if (action.windowVerb == WindowVerb::Open) {
                if (open.count(name)) fail("window '" + name + "' is already open");
                if (!action.windowOwner.empty() && !open.count(action.windowOwner)) {
                    fail("no window '" + action.windowOwner + "' is open to own '" + name + "'");
                }
                open.insert(name);
                continue;
            }
            if (!open.count(name)) fail("no window '" + name + "' is open");
            if (action.windowVerb == WindowVerb::Close) open.erase(name);
        }
    }

    void action(LineCursor& cursor, int lineNo) {
        ScenarioAction action;
        action.line = lineNo;
        action.at = Decimal(cursor.need("time in milliseconds"), kLatestTime);
        if (seenAt_ && action.at < lastAt_) {
            Fail("time goes backwards (" + std::to_string(action.at) + " after " +
                 std::to_string(lastAt_) + ")");
        }
        seenAt_ = true;
        lastAt_ = action.at;
        action.kind = ActionWord(cursor);
        ParseArguments(cursor, action, context_);
        scenario_.actions.push_back(std::move(action));
    }

    static constexpr std::uint64_t kLatestTime = 1ull << 53;

    Scenario scenario_;
    ParseContext context_;
    MachineLines machineLines_;
    bool seenAt_ = false;
    std::uint64_t lastAt_ = 0;
};

}  // namespace

ScenarioParseResult ParseScenario(std::string_view text, std::string_view fileName) {
    ScenarioReader reader(fileName);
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
                reader.line(line, lineNo);
            } catch (const ParseError& error) {
                throw ParseError{EscapedForMessage(fileName) + ":" + std::to_string(lineNo) +
                                 ": " + error.what};
            }
        }
        reader.finish();
    } catch (const ParseError& error) {
        result.error = error.what;
        return result;
    }
    result.scenario = std::move(reader.scenario());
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

std::optional<std::string> CheckScenarioForHost(const Scenario& scenario) {
    for (const ScenarioAction& action : scenario.actions) {
        if (!ActionNeedsEmulatedPc(action)) continue;
        return EscapedForMessage(scenario.fileName) + ":" + std::to_string(action.line) + ": '" +
               ActionName(action.kind) +
               "' needs the emulated PC (with --machine host a scenario may only use the "
               "actions for the program and its dialogs: answer, close, endsession, menu, "
               "snapshot, end, click, text, scroll, select, dblclick, key, ok, cancel, dump, "
               "colour, mouse and history)";
    }
    return std::nullopt;
}

}  // namespace lg
