#include "platform/host/system/os_release.h"

#include <map>

#include "platform/posix/regular_file.h"

namespace lg::host {

namespace {

constexpr std::size_t kLargestOsRelease = 64 * 1024;

bool isKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// A value as the shell reads it: quoted with " (backslash escapes \" \\ \$ \`) or ' (none),
// or bare (a backslash takes the next character as it is).
std::string unquoted(std::string_view value) {
    std::string text;
    char quote = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
        } else if (quote != 0 && c == quote) {
            quote = 0;
        } else if (c == '\\' && quote != '\'' && i + 1 < value.size()) {
            const char next = value[i + 1];
            const bool escapes =
                quote == 0 || next == '"' || next == '\\' || next == '$' || next == '`';
            if (!escapes) text += c;
            text += next;
            ++i;
        } else {
            text += c;
        }
    }
    std::string shown;
    for (char c : text)
        if (!isControl(c)) shown += c;
    return shown;
}

std::map<std::string, std::string> assignments(std::string_view text) {
    std::map<std::string, std::string> values;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        std::size_t key = 0;
        while (key < line.size() && isKeyChar(line[key])) ++key;
        if (key == 0 || key >= line.size() || line[key] != '=') continue;  // comments, junk
        values[std::string(line.substr(0, key))] = unquoted(line.substr(key + 1));
    }
    return values;
}

}  // namespace

std::string DistributionName(std::string_view osRelease) {
    const std::map<std::string, std::string> values = assignments(osRelease);
    auto value = [&values](const char* key) {
        const auto found = values.find(key);
        return found == values.end() ? std::string() : found->second;
    };
    if (std::string pretty = value("PRETTY_NAME"); !pretty.empty()) return pretty;
    const std::string name = value("NAME");
    const std::string version = value("VERSION");
    if (name.empty()) return std::string();
    return version.empty() ? name : name + " " + version;
}

std::string ReadDistribution(const KernelRoots& roots) {
    for (const std::string& folder : {roots.etc, roots.usrLib}) {
        const BoundedRead file = ReadRegularFile(folder + "/os-release", kLargestOsRelease);
        if (!file.ok) continue;
        // The first file found is the one that counts, named or not.
        const std::string name = DistributionName(file.content);
        return name.empty() ? "Linux" : name;
    }
    return "Linux";
}

}  // namespace lg::host
