// Taking apart the paths of sound files, on Linux paths ("/" separates the parts; there are no
// drive letters, and names keep their case and length).
#pragma once

#include <string>
#include <string_view>

namespace lg {

struct SoundPathParts {
    std::string directory;  // up to and including the last "/"; empty when there is none
    std::string name;       // the file name up to its last "."
    std::string extension;  // from that "." on; empty when the name has none
};

// A stored sound path in its parts. The name is split at its last ".", since Linux file names
// often hold more than one ("door.bell.wav").
SoundPathParts SplitSoundPath(std::string_view path);

// What follows the last "/" (the whole path when there is none).
std::string_view FilePart(std::string_view path);
// The file part from its first "." to the end; empty when it has none.
std::string_view FileExtension(std::string_view path);
bool HasWildcards(std::string_view text);
bool EndsWithNoCase(std::string_view text, std::string_view ending);

}  // namespace lg
