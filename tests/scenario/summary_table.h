// The "Windows" table of the printed port summary with -AUTOCHECK, read by its columns:
//   " COM    IRQ   CTS   RI    DCD    DSR   D  P  Stop Baud"
//   "  1      3     *     -     *      -    8  N  1    9600"
// Each line mark sits under the second letter of its heading.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace lg::test {

inline std::vector<std::string> WindowsTableLines(const std::string& summary) {
    std::vector<std::string> lines;
    const std::size_t start = summary.find("\nWindows\n");
    if (start == std::string::npos) return lines;
    std::istringstream in(summary.substr(start + 9));
    for (std::string line; std::getline(in, line) && !line.empty();) lines.push_back(line);
    return lines;
}

// The places the marks of a row belong at: under the headings CTS, RI, DCD and DSR.
inline std::vector<std::size_t> LineHeadingPlaces(const std::string& summary) {
    const std::vector<std::string> lines = WindowsTableLines(summary);
    std::vector<std::size_t> places;
    if (lines.empty()) return places;
    for (const char* heading : {"CTS", "RI", "DCD", "DSR"}) {
        const std::size_t at = lines.front().find(std::string(" ") + heading + " ");
        if (at != std::string::npos) places.push_back(at + 2);
    }
    return places;
}

// Where the marks of COMn's row are.
inline std::vector<std::size_t> LineMarkPlaces(const std::string& summary, int com) {
    std::vector<std::size_t> places;
    for (const std::string& line : WindowsTableLines(summary)) {
        if (line.rfind("  " + std::to_string(com) + " ", 0) != 0) continue;
        for (std::size_t i = 0; i < line.size() && places.size() < 4; ++i) {
            if (line[i] == '*' || line[i] == '-') places.push_back(i);
        }
    }
    return places;
}

}  // namespace lg::test
