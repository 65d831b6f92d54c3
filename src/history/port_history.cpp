#include "history/port_history.h"

#include "history/history_csv.h"

namespace lg {

namespace {
constexpr std::uint64_t kSecondMs = 1000;
constexpr std::int64_t kDayMs = 86'400'000;
}  // namespace

PortHistory::PortHistory(Clock& clock, Files& files) : clock_(clock), files_(files) {}

void PortHistory::Restart(const std::string& portName, const std::string& why) {
    history_.Clear();
    port_ = portName;
    why_ = why;
    lastSecond_.reset();
    callsSecond_.reset();
}

void PortHistory::SetCallLogs(std::string ringLog, std::string connectionLog) {
    ringLog_ = std::move(ringLog);
    connectionLog_ = std::move(connectionLog);
    callsSecond_.reset();
}

std::uint64_t PortHistory::now() {
    const std::uint64_t ms = timeline_.at(clock_.GetTickCount());
    if (!wallSet_) {
        wall_.set(ms, WallMsOf(clock_.GetLocalDateTime()));
        wallSet_ = true;
    }
    return ms;
}

bool PortHistory::Sample(std::uint8_t lines) {
    const std::uint64_t ms = now();
    history_.RecordLines(ms, lines);
    const std::uint64_t second = ms / kSecondMs;
    const bool newSecond = lastSecond_ != second;
    lastSecond_ = second;
    return newSecond;
}

void PortHistory::Totals(const CommTotals& totals) {
    history_.RecordTotals(now(), totals);
}

HistoryFrame PortHistory::Frame() {
    const std::uint64_t ms = now();
    if (callsSecond_ != ms / kSecondMs) {
        calls_ = ReadCallLogs(files_, ringLog_, connectionLog_,
                              wall_.wallOf(static_cast<std::int64_t>(ms)) - kDayMs);
        callsSecond_ = ms / kSecondMs;
    }
    HistoryFrame frame{history_, wall_, ms, calls_, {}, {}};
    frame.title = port_.empty() ? "Lineglow History" : "Lineglow History - " + port_;
    if (!why_.empty()) {
        frame.note = why_;
    } else if (const std::optional<std::uint64_t> first = history_.firstMs()) {
        frame.note = port_ + " recorded since " +
                     DateClockText(wall_.wallOf(static_cast<std::int64_t>(*first)));
    } else {
        frame.note = "Nothing recorded yet: " + port_ + " is sampled while the lamps are";
    }
    return frame;
}

HistoryPicture PortHistory::Picture(int zoom, int columns) {
    return BuildHistoryPicture(Frame(), zoom, columns);
}

std::string PortHistory::Describe(int zoom, int columns, int column) {
    return DescribeHistoryColumn(Frame(), zoom, columns, column);
}

std::string PortHistory::ExportCsv(const std::string& path) {
    return WriteHistoryCsv(files_, path, Frame());
}

std::string PortHistory::ExportFileName() {
    const std::int64_t wall = wall_.wallOf(static_cast<std::int64_t>(now()));
    std::string stamp = DateClockText(wall);
    for (char& c : stamp) {
        if (c == ' ' || c == ':') c = '-';
    }
    return "lineglow-" + (port_.empty() ? std::string("history") : port_) + "-" + stamp + ".csv";
}

}  // namespace lg
