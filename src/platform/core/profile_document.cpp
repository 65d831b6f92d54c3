#include "platform/core/profile_document.h"

#include <cstdint>

#include "platform/ascii_text.h"

namespace lg {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

std::string_view NameOf(const ProfileDocument::Line& line) {
    return std::string_view(line.text).substr(line.nameBegin, line.nameLength);
}

}  // namespace

ProfileDocument::Line ProfileDocument::MakeLine(std::string text, std::string ending) {
    Line line{std::move(text), std::move(ending)};
    const std::string_view t = line.text;
    std::size_t first = 0;
    while (first < t.size() && IsBlank(t[first])) ++first;
    if (first == t.size() || t[first] == ';') return line;

    if (t[first] == '[') {
        const std::size_t close = t.find(']', first + 1);
        std::string_view inside =
            t.substr(first + 1,
                     close == std::string_view::npos ? std::string_view::npos : close - first - 1);
        const std::string_view name = Trim(inside);
        line.kind = LineKind::Section;
        line.nameBegin = static_cast<std::size_t>(name.data() - t.data());
        line.nameLength = name.size();
        return line;
    }

    const std::size_t equals = t.find('=', first);
    if (equals == std::string_view::npos) return line;
    const std::string_view key = Trim(t.substr(first, equals - first));
    if (key.empty()) return line;
    std::size_t valueBegin = equals + 1;
    while (valueBegin < t.size() && IsBlank(t[valueBegin])) ++valueBegin;
    line.kind = LineKind::Key;
    line.nameBegin = static_cast<std::size_t>(key.data() - t.data());
    line.nameLength = key.size();
    line.valueBegin = valueBegin;
    return line;
}

ProfileDocument ProfileDocument::Parse(std::string_view text) {
    ProfileDocument doc;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            doc.lines_.push_back(MakeLine(std::string(text.substr(start)), ""));
            break;
        }
        std::size_t end = newline;
        std::string ending = "\n";
        if (end > start && text[end - 1] == '\r') {
            --end;
            ending = "\r\n";
        }
        doc.lines_.push_back(MakeLine(std::string(text.substr(start, end - start)), ending));
        start = newline + 1;
    }
    return doc;
}

std::string ProfileDocument::Serialize() const {
    std::size_t size = 0;
    for (const Line& line : lines_) size += line.text.size() + line.ending.size();
    std::string out;
    out.reserve(size);
    for (const Line& line : lines_) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

std::optional<std::size_t> ProfileDocument::findSection(std::string_view section) const {
    section = Trim(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Section && EqualNoCase(NameOf(lines_[i]), section))
            return i;
    }
    return std::nullopt;
}

std::size_t ProfileDocument::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != LineKind::Section) ++i;
    return i;
}

std::optional<std::size_t> ProfileDocument::findKey(std::size_t header,
                                                    std::string_view key) const {
    key = Trim(key);
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].kind == LineKind::Key && EqualNoCase(NameOf(lines_[i]), key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> ProfileDocument::Find(std::string_view section,
                                                 std::string_view key) const {
    const auto header = findSection(section);
    if (!header) return std::nullopt;
    const auto at = findKey(*header, key);
    if (!at) return std::nullopt;
    const Line& line = lines_[*at];
    std::string_view value = Trim(std::string_view(line.text).substr(line.valueBegin));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

const std::string& ProfileDocument::preferredEnding() const {
    static const std::string kLf = "\n";
    for (const Line& line : lines_) {
        if (!line.ending.empty()) return line.ending;
    }
    return kLf;
}

void ProfileDocument::insertLine(std::size_t at, std::string text) {
    const std::string ending = preferredEnding();
    if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = ending;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  MakeLine(std::move(text), ending));
}

bool ProfileDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value) || section.find(']') != std::string_view::npos ||
        key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';') {
        return false;
    }
    lastSetChanged_ = true;
    const std::string keyLine = std::string(key) + "=" + std::string(value);

    const auto header = findSection(section);
    if (!header) {
        if (!lines_.empty() && !Trim(lines_.back().text).empty()) insertLine(lines_.size(), "");
        insertLine(lines_.size(), "[" + std::string(section) + "]");
        insertLine(lines_.size(), keyLine);
        return true;
    }

    if (const auto at = findKey(*header, key)) {
        Line& line = lines_[*at];
        std::string text = line.text.substr(0, line.valueBegin) + std::string(value);
        if (text == line.text) {
            lastSetChanged_ = false;
            return true;
        }
        line = MakeLine(std::move(text), std::move(line.ending));
        return true;
    }

    std::size_t after = *header;
    const std::size_t end = sectionEnd(*header);
    for (std::size_t i = *header + 1; i < end; ++i) {
        if (lines_[i].kind == LineKind::Key) after = i;
    }
    insertLine(after + 1, keyLine);
    return true;
}

std::int16_t ParseProfileInt(std::string_view value) {
    value = Trim(value);
    bool negative = false;
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
        negative = value.front() == '-';
        value.remove_prefix(1);
    }
    std::uint16_t result = 0;
    for (char c : value) {
        if (c < '0' || c > '9') break;
        result = static_cast<std::uint16_t>(result * 10u + static_cast<unsigned>(c - '0'));
    }
    if (negative) result = static_cast<std::uint16_t>(0u - result);
    return static_cast<std::int16_t>(result);
}

}  // namespace lg
