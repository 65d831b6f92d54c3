// The whole program on the emulated PC, in this process and without a screen: a scenario
// drives the machine and the program, as `lineglow --scenario` does, and the test reads the
// files, the transcript and the system's code bytes afterwards.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/image.h"
#include "program_rig.h"
#include "support/headless_history.h"

namespace lg::test {

class SimRig : public ProgramRig {
  public:
    // Runs the scenario text (it must end the run with "end", or the program must end by
    // itself) with the program's parameters. Returns what the message loop returned.
    int run(const std::string& scenarioText, std::vector<std::string> args = {});

    std::string ringLog() const { return progdir.read("LINEGLOW.RI"); }
    std::string connectionLog() const { return progdir.read("LINEGLOW.DCD"); }
    // What the scenario's "snapshot NAME" took (a name relative to the scenario's folder, the
    // Windows directory); nullptr when it took nothing.
    const Image* snapshot(const std::string& name) const;

    HeadlessHistory history;                          // the history window of the run
    std::map<std::string, Image> snapshots;           // by the full path the scenario gave
    std::map<std::string, Rect> snapshotWindowRects;  // the main window's rectangle then

    // The first five code bytes of ReadComm and WriteComm before the program started and after
    // it ended.
    std::array<std::uint8_t, 5> readEntryBefore{}, readEntryAfter{};
    std::array<std::uint8_t, 5> writeEntryBefore{}, writeEntryAfter{};
    bool mainWindowLeft = false;  // a main window still existed after the run
    // What "window NAME snapshot FILE" showed, by the file's name.
    std::map<std::string, Image> windowSnapshots;
    // The windows "term", "editor" and "dialog" as they looked after the program ended.
    std::map<std::string, Image> windowsAtEnd;
};

// Whether lamp `column` of a layout 4 panel (round 12 x 12 lamps from (3, 2), 13 pixels apart)
// shows the light colour of a fresh section.
inline bool Layout4LampLit(const Image* panel, int column) {
    constexpr COLORREF kLitColour = 0x0000FF;  // LightColorOn of a fresh section
    return panel && panel->get(3 + column * 13 + 6, 2 + 7) == kLitColour;
}

}  // namespace lg::test
