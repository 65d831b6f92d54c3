// The text of one profile file as a list of lines, with lookups and edits that follow Windows
// profile rules. Parsing and serialising are exact: Serialize(Parse(text)) == text for any
// bytes, and an edit touches only the line it changes or adds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lg {

class ProfileDocument {
  public:
    enum class LineKind { Other, Section, Key };

    struct Line {
        std::string text;    // without its line ending
        std::string ending;  // "\n", "\r\n", or empty for a last line without one
        LineKind kind = LineKind::Other;
        // Section: the name between the brackets. Key: the key before '=' (both trimmed).
        std::size_t nameBegin = 0;
        std::size_t nameLength = 0;
        // Key only: where the value begins (after '=' and the blanks that follow it).
        std::size_t valueBegin = 0;
    };

    static ProfileDocument Parse(std::string_view text);
    std::string Serialize() const;

    // The value of the first matching key of the first matching section, trimmed of blanks and
    // of one pair of surrounding double quotes; nothing when there is no such key.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // Sets the value of the first matching key of the first matching section, adding the key at
    // the end of its section or the section at the end of the text when missing. Returns false,
    // leaving the document as it was, when the names or the value cannot be stored as one line
    // (line breaks, '=' in a key, ']' in a section name, empty names).
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Whether the last successful Set changed the text.
    bool lastSetChanged() const { return lastSetChanged_; }

    const std::vector<Line>& lines() const { return lines_; }

  private:
    static Line MakeLine(std::string text, std::string ending);
    std::optional<std::size_t> findSection(std::string_view section) const;
    // One past the last line of the section whose header is at index header.
    std::size_t sectionEnd(std::size_t header) const;
    std::optional<std::size_t> findKey(std::size_t header, std::string_view key) const;
    const std::string& preferredEnding() const;
    void insertLine(std::size_t at, std::string text);

    std::vector<Line> lines_;
    bool lastSetChanged_ = false;
};

// GetPrivateProfileInt's reading of a value: an optional sign and the decimal digits that
// follow give the number, kept to 16 bits as a 16-bit system would; no leading digits give 0.
std::int16_t ParseProfileInt(std::string_view value);

}  // namespace lg
