// The history window: a window of the platform that shows what the program hands it, a
// picture of the watched port's recent past (strips of its lines, a plot of its byte rates,
// the calls as marks, a time axis), and passes the user's zoom, hover and export back. What is
// shown, and every text in it, comes from the program (HistorySource); the window only lays it
// out in pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lg {

// What one column of a line's strip shows.
enum class HistoryLevel : std::uint8_t {
    NoRecord,  // nothing was recorded then
    Off,
    On,
    Changed,  // on and off within the column
    Unknown,  // recorded, but the port could not tell its lines
};

struct HistoryStrip {
    std::string name;                   // "CTS"
    std::vector<HistoryLevel> columns;  // one per column of the picture
};

struct HistoryMark {
    enum class Kind : std::uint8_t { Ring, Connection };
    Kind kind = Kind::Ring;
    int fromColumn = 0;  // a ring: its column; a connection: from its start ...
    int toColumn = 0;    // ... to its end (inclusive); columns outside the picture are cut
    std::string label;
};

struct HistoryTick {
    int column = 0;
    std::string label;
};

struct HistoryPicture {
    std::string title;                   // the window's caption
    std::vector<std::string> zoomNames;  // the zoom choices, shortest first
    int zoom = 0;                        // index into zoomNames
    int columns = 0;
    std::vector<HistoryStrip> strips;
    // The byte rates, bytes per second per column; the plot's top is rateTop.
    std::vector<double> received;
    std::vector<double> sent;
    std::string receivedName;  // "RD"
    std::string sentName;      // "TD"
    double rateTop = 1;
    std::string rateTopLabel;  // "2 k"
    std::string rateUnit;      // "bytes/s"
    std::vector<HistoryTick> ticks;
    std::vector<HistoryMark> marks;
    std::string note;  // under the picture: since when it records, or why nothing is recorded
};

// The program's side of the window.
class HistorySource {
  public:
    virtual ~HistorySource() = default;
    // The picture for a zoom, `columns` pixels wide.
    virtual HistoryPicture Picture(int zoom, int columns) = 0;
    // What the column under the pointer holds: its time and values, one line each.
    virtual std::string Describe(int zoom, int columns, int column) = 0;
    // Writes the history as CSV; empty when done, else what went wrong, in the user's words.
    virtual std::string ExportCsv(const std::string& path) = 0;
    // A file name to offer for the export ("lineglow-COM1-2024-05-01.csv").
    virtual std::string ExportFileName() = 0;
};

// The platform's side: one history window, shown on request.
class HistoryViewer {
  public:
    virtual ~HistoryViewer() = default;
    // The program's side; nullptr when the program goes.
    virtual void Attach(HistorySource* source) = 0;
    // Opens the window (or brings it to the front) at the zoom it had.
    virtual void Show() = 0;
    virtual bool IsShown() = 0;
    // The history changed: an open window asks for its picture again.
    virtual void Changed() = 0;
    virtual void Hide() = 0;
    // The export of the attached source to path, as the window's export does it.
    virtual std::string Export(const std::string& path) = 0;
};

}  // namespace lg
