// The history of the watched port: what the monitor records of it, placed on the clock, with
// the calls of its logs, as the history window and its export show it. The monitor hands it a
// sample of the lines at every tick; the rest costs nothing until the window asks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/call_marks.h"
#include "history/history_chart.h"
#include "history/line_history.h"
#include "history/tick_timeline.h"
#include "history/wall_clock.h"
#include "platform/files.h"
#include "platform/history.h"
#include "platform/system.h"

namespace lg {

class PortHistory final : public HistorySource {
  public:
    PortHistory(Clock& clock, Files& files);

    // Starts afresh for another port ("COM1"); an empty name: no serial port is watched, and
    // `why` says so in the window.
    void Restart(const std::string& portName, const std::string& why = {});
    // Where the call logs are, for the marks.
    void SetCallLogs(std::string ringLog, std::string connectionLog);

    // The lines at this moment; true when a second began since the last sample, when the
    // caller adds what it reads once a second.
    bool Sample(std::uint8_t lines);
    void Totals(const CommTotals& totals);

    const LineHistory& lines() const { return history_; }

    HistoryPicture Picture(int zoom, int columns) override;
    std::string Describe(int zoom, int columns, int column) override;
    std::string ExportCsv(const std::string& path) override;
    std::string ExportFileName() override;

  private:
    std::uint64_t now();
    HistoryFrame Frame();

    Clock& clock_;
    Files& files_;
    TickTimeline timeline_;
    WallClockMap wall_;
    bool wallSet_ = false;
    LineHistory history_;
    std::string port_;
    std::string why_;
    std::string ringLog_;
    std::string connectionLog_;
    std::optional<std::uint64_t> lastSecond_;
    // The calls are read again at most once a second.
    std::vector<CallEvent> calls_;
    std::optional<std::uint64_t> callsSecond_;
};

}  // namespace lg
