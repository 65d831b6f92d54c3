// The words of a scenario line: the cursor that reads them, numbers, ports, choices from a table,
// quoted texts and file names. A word that does not fit throws ParseError with what is wrong;
// the parser puts the file and line in front.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

namespace lg::scenario_parse {

struct ParseError {
    std::string what;
};

[[noreturn]] void Fail(std::string what);

// A token as messages show it, cut when it is long, its control bytes escaped.
std::string Quote(std::string_view text);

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
    std::string quoted();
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
    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
    void skipBlanks() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    }
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::uint64_t Decimal(std::string_view token, std::uint64_t max);
// 0x and hexadecimal digits.
std::uint32_t Hex(std::string_view token, std::uint32_t max);
// COMn or LPTn (any case), n from 1 to the number of such ports.
int ComPort(std::string_view token);
int LptPort(std::string_view token);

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

struct ParseContext {
    std::filesystem::path folder;  // of the scenario file: relative file names start there
};

// The rest of the line, or a quoted TEXT, taken from the scenario's folder when relative.
std::string FileArgument(LineCursor& cursor, const ParseContext& context, const char* what);
// The same, for a file that must end in extension.
std::string FileWithExtension(LineCursor& cursor, const ParseContext& context, const char* what,
                              const char* extension);
// A snapshot's file: FILE.png.
std::string SnapshotFile(LineCursor& cursor, const ParseContext& context);

}  // namespace lg::scenario_parse
