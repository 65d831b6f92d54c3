// The history as CSV for a spreadsheet: a row per second for the seconds still kept (the last
// hour), a row per minute before them (back to 24 hours), oldest first, only where something
// was recorded:
//   time,seconds,CTS,DSR,DCD,RI,DTR,RTS,RD bytes,TD bytes,calls
//   2024-05-01 10:00:03,1,on,on,changed,off,on,on,120,0,connected to 5551234
// A line is "on" or "off" all through the row, "changed" when it was both, or "unknown" when the
// port could not tell its lines (a pty, a server without port control). "calls" names the
// calls of the logs that began (or ended) in the row.
#pragma once

#include <string>

#include "history/history_chart.h"
#include "platform/files.h"

namespace lg {

std::string HistoryCsvText(const HistoryFrame& frame);
// Empty when written; else what went wrong, naming the file.
std::string WriteHistoryCsv(Files& files, const std::string& path, const HistoryFrame& frame);

}  // namespace lg
