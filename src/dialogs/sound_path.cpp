#include "dialogs/sound_path.h"

namespace lg {

SoundPathParts SplitSoundPath(std::string_view path) {
    SoundPathParts parts;
    const std::size_t slash = path.find_last_of('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (slash != std::string_view::npos) parts.directory = std::string(path.substr(0, slash + 1));
    const std::size_t dot = file.find_last_of('.');
    parts.name = std::string(file.substr(0, dot));
    if (dot != std::string_view::npos) parts.extension = std::string(file.substr(dot));
    return parts;
}

std::string_view FilePart(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FileExtension(std::string_view path) {
    const std::string_view file = FilePart(path);
    const std::size_t dot = file.find('.');
    return dot == std::string_view::npos ? std::string_view() : file.substr(dot);
}

bool HasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    const std::string_view tail = text.substr(text.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(tail[i]) != lower(ending[i])) return false;
    }
    return true;
}

}  // namespace lg
