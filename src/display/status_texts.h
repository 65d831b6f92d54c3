// The texts of the main window's caption and of the panel text lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "monitor/shared_record.h"
#include "platform/comm.h"

namespace lg {

// Texts are cut to this many characters.
constexpr std::size_t kTextLimit = 143;

// The rate shown for a DCB BaudRate: the rate of a rate index; for a rate in bits per second up
// to the PC UART's 115200, the rate the UART really runs at (its divisor is whole); a higher
// rate (a USB adapter, a port with another clock) as it is; nothing for 0 or an unknown index.
std::optional<long> ShownBaudRate(std::uint32_t baudRate);

// Appends the data bits, parity, stop bits and rate of dcb to text ("8N1 9600"), after a blank
// when text is not empty. Values outside the tables leave their part out.
void FormatLineSettings(std::string& text, const DCB& dcb);

// "COM 1 " followed by the line settings, or by the port's condition while it is not Ok (the
// status line of the panel).
std::string PortStatusText(const MonitorState& state);

// The largest rate the texts show: what a 32-bit field holds, as the texts always showed it. A
// faster port shows this much.
constexpr long kLargestShownRate = 2'147'483'647;

// Bytes per second over a measurement period of n seconds (a hand-edited negative period counts
// by its length), halves away from zero, at most kLargestShownRate; n must not be 0.
long SpyRate(std::int64_t snapshot, std::int16_t n);

// The caption of the main window for the watched port.
std::string TitleText(const SharedRecord& shared);

// Whether the caption tells of the port's condition ("COM 1  not a port", "no port") rather
// than its settings.
bool CaptionTellsCondition(const MonitorState& state);
// The caption that tells of the port's condition in a few words, for a caption too narrow for
// TitleText: "not a port", "no access", "lines ?" ...
std::string ShortTitleText(const MonitorState& state);

// Cuts text to kTextLimit characters.
void LimitText(std::string& text);

}  // namespace lg
