// The profile-file parser under libFuzzer: any bytes parse and serialise back unchanged, and a
// write changes the value it names and nothing else.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/core/profile_document.h"

namespace {

using lg::ProfileDocument;

void Require(bool condition) {
    if (!condition) std::abort();
}

std::string Trimmed(std::string text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && blank(text[first])) ++first;
    return text.substr(first);
}

// The value as a reader sees it after writing `value`, worked out independently of the parser.
std::string AsRead(std::string value) {
    value = Trimmed(std::move(value));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

struct VisibleKey {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

std::vector<VisibleKey> VisibleKeys(const ProfileDocument& doc) {
    std::vector<VisibleKey> keys;
    std::string section;
    bool inSection = false;
    for (const auto& line : doc.lines()) {
        const std::string name = line.text.substr(line.nameBegin, line.nameLength);
        if (line.kind == ProfileDocument::LineKind::Section) {
            section = name;
            inSection = true;
        } else if (line.kind == ProfileDocument::LineKind::Key && inSection && keys.size() < 200) {
            keys.push_back({section, name, doc.Find(section, name)});
        }
    }
    return keys;
}

// Every old line is still there, in order and with its line ending (the last one may have
// gained one): either one key line was rewritten in place, or one to three lines were inserted
// in one place.
void RequireOldLinesSurvive(const ProfileDocument& before, const ProfileDocument& after) {
    const auto& oldLines = before.lines();
    const auto& newLines = after.lines();
    Require(newLines.size() >= oldLines.size() && newLines.size() <= oldLines.size() + 3);
    const std::size_t added = newLines.size() - oldLines.size();
    // Compared as bytes: a last line "x\r" that gains its ending "\n" reads back as "x" with
    // "\r\n".
    auto same = [&](std::size_t i, std::size_t j) {
        const std::string oldBytes = oldLines[i].text + oldLines[i].ending;
        const std::string newBytes = newLines[j].text + newLines[j].ending;
        if (newBytes == oldBytes) return true;
        const bool last = i + 1 == oldLines.size();
        return last && oldLines[i].ending.empty() &&
               (newBytes == oldBytes + "\n" || newBytes == oldBytes + "\r\n");
    };
    std::size_t p = 0;
    while (p < oldLines.size() && same(p, p)) ++p;
    if (added == 0) {
        if (p == oldLines.size()) return;
        Require(oldLines[p].kind == ProfileDocument::LineKind::Key &&
                newLines[p].kind == ProfileDocument::LineKind::Key);
        ++p;
    }
    for (std::size_t i = p; i < oldLines.size(); ++i) Require(same(i, i + added));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(40);
    const std::string key = input.ConsumeRandomLengthString(40);
    const std::string value = input.ConsumeRandomLengthString(80);
    const std::string text = input.ConsumeRemainingBytesAsString();

    const ProfileDocument original = ProfileDocument::Parse(text);
    Require(original.Serialize() == text);
    const std::vector<VisibleKey> keys = VisibleKeys(original);

    ProfileDocument edited = original;
    const bool stored = edited.Set(section, key, value);
    const std::string written = edited.Serialize();
    if (!stored) {
        Require(written == text);
        return 0;
    }

    const ProfileDocument reread = ProfileDocument::Parse(written);
    Require(reread.Serialize() == written);
    Require(reread.Find(section, key) == AsRead(value));
    for (const VisibleKey& k : keys) {
        if (lg::EqualNoCase(k.section, Trimmed(section)) && lg::EqualNoCase(k.key, Trimmed(key))) {
            continue;
        }
        Require(reread.Find(k.section, k.key) == k.value);
    }
    RequireOldLinesSurvive(original, reread);
    return 0;
}
