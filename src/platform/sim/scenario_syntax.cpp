#include "platform/sim/scenario_syntax.h"

#include "platform/ascii_text.h"
#include "platform/core/escaped_text.h"
#include "platform/sim/machine_config.h"

namespace lg::scenario_parse {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// COMn or LPTn (any case), n from 1 to count.
int PortNumber(std::string_view token, std::string_view prefix, int count) {
    if (token.size() == 4 && EqualNoCase(token.substr(0, 3), prefix)) {
        const int n = token[3] - '0';
        if (n >= 1 && n <= count) return n;
    }
    Fail("bad port " + Quote(token) + " (expected " + std::string(prefix) + "1 to " +
         std::string(prefix) + std::to_string(count) + ")");
}

}  // namespace

void Fail(std::string what) {
    throw ParseError{std::move(what)};
}

std::string Quote(std::string_view text) {
    constexpr std::size_t kShown = 40;
    if (text.size() > kShown) return "'" + EscapedForMessage(text.substr(0, kShown)) + "...'";
    return "'" + EscapedForMessage(text) + "'";
}

std::string LineCursor::quoted() {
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

int ComPort(std::string_view token) {
    return PortNumber(token, "COM", kComPortCount);
}
int LptPort(std::string_view token) {
    return PortNumber(token, "LPT", kLptPortCount);
}

std::string FileArgument(LineCursor& cursor, const ParseContext& context, const char* what) {
    const std::string file = cursor.peek() == '"' ? cursor.quoted() : std::string(cursor.rest());
    if (file.empty()) Fail(std::string("missing ") + what);
    const std::filesystem::path path(file);
    return (path.is_absolute() ? path : context.folder / path).string();
}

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

}  // namespace lg::scenario_parse
