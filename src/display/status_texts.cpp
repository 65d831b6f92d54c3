#include "display/status_texts.h"

#include "platform/port_numbers.h"

#include <algorithm>
#include <cmath>

namespace lg {

namespace {

struct IndexedRate {
    std::uint16_t index;
    long rate;
};

constexpr IndexedRate kIndexedRates[] = {
    {CBR_110, 110},       {CBR_300, 300},     {CBR_600, 600},     {CBR_1200, 1200},
    {CBR_2400, 2400},     {CBR_4800, 4800},   {CBR_9600, 9600},   {CBR_14400, 14400},
    {CBR_19200, 19200},   {CBR_38400, 38400}, {CBR_56000, 57600}, {CBR_128000, 128000},
    {CBR_256000, 256000},
};

constexpr const char* kParityLetters[] = {"N", "O", "E", "M", "S"};
constexpr const char* kStopBitTexts[] = {"1", "1.5", "2"};

constexpr std::uint32_t kUartClock = 115200;

}  // namespace

std::optional<long> ShownBaudRate(std::uint32_t baudRate) {
    if (IsRateIndex(baudRate)) {
        for (const IndexedRate& r : kIndexedRates) {
            if (r.index == baudRate) return r.rate;
        }
        return std::nullopt;
    }
    if (baudRate == 0) return std::nullopt;
    // Above the UART clock the divisor would be 0.
    if (baudRate > kUartClock) return static_cast<long>(baudRate);
    std::uint32_t divisor = kUartClock / baudRate;
    return std::lround(static_cast<double>(kUartClock) / divisor);
}

void FormatLineSettings(std::string& text, const DCB& dcb) {
    if (!text.empty()) text += " ";
    text += std::to_string(dcb.ByteSize);
    if (dcb.Parity < std::size(kParityLetters)) text += kParityLetters[dcb.Parity];
    if (dcb.StopBits < std::size(kStopBitTexts)) text += kStopBitTexts[dcb.StopBits];
    text += " ";
    if (auto rate = ShownBaudRate(dcb.BaudRate)) text += std::to_string(*rate);
}

long SpyRate(std::int64_t snapshot, std::int16_t n) {
    const double seconds = n < 0 ? -static_cast<double>(n) : static_cast<double>(n);
    const double rate =
        std::round(static_cast<double>(std::max<std::int64_t>(snapshot, 0)) / seconds);
    return rate >= static_cast<double>(kLargestShownRate) ? kLargestShownRate
                                                          : static_cast<long>(rate);
}

namespace {
// The condition takes the place of the line settings, after a blank as they would be.
void AppendCondition(std::string& text, PortCondition condition) {
    text += " ";
    text += PortConditionText(condition);
}

// Said while no port is watched and COM1 has no device: after "COM 0 " in the panel's status
// line, and alone in the caption, whose bar between the boxes of the narrowest panel it just
// fills.
constexpr const char* kFirstPortMissing = "no COM1";
// Said in the same places while no port is watched on a machine that guides a first start.
constexpr const char* kNoPortYet = "no port";

// What stands in place of the port's line settings while no port is watched; nullptr for
// nothing.
const char* NoPortNote(const MonitorState& state) {
    if (state.PortNumber != 0) return nullptr;
    if (state.firstPortMissing) return kFirstPortMissing;
    return state.noPortYet ? kNoPortYet : nullptr;
}

// Line settings that were never read from the watched port are not shown.
bool SettingsRead(const MonitorState& state) {
    return state.PortNumber != 0 && state.dcbPort == state.PortNumber;
}
}  // namespace

std::string PortStatusText(const MonitorState& state) {
    std::string text = "COM " + std::to_string(state.PortNumber) + " ";
    if (state.portCondition != PortCondition::Ok) {
        AppendCondition(text, state.portCondition);
    } else if (const char* note = NoPortNote(state)) {
        text += " ";
        text += note;
    } else if (SettingsRead(state)) {
        FormatLineSettings(text, state.dcb);
    }
    return text;
}

namespace {
// Words that fit the caption of the narrowest panel, whole, at the smallest size the caption is
// drawn in.
struct ShortCondition {
    PortCondition condition;
    const char* words;
};
constexpr ShortCondition kShortConditions[] = {
    {PortCondition::NoDevice, "no device"},     {PortCondition::NotATty, "not a port"},
    {PortCondition::NoPermission, "no access"}, {PortCondition::Gone, "gone"},
    {PortCondition::LinesUnknown, "lines ?"},   {PortCondition::Connecting, "linking"},
    {PortCondition::ServerDown, "no server"},   {PortCondition::SystemConsole, "console"},
};
}  // namespace

bool CaptionTellsCondition(const MonitorState& state) {
    return state.portCondition != PortCondition::Ok || NoPortNote(state) != nullptr;
}

std::string ShortTitleText(const MonitorState& state) {
    for (const ShortCondition& entry : kShortConditions)
        if (entry.condition == state.portCondition) return entry.words;
    const char* note = NoPortNote(state);
    return note ? note : "";
}

std::string TitleText(const SharedRecord& shared) {
    const PortSettings& settings = shared.settings;
    const MonitorState& state = shared.state;
    const bool conditionShown = state.portCondition != PortCondition::Ok;
    std::string text;
    if (const char* note = NoPortNote(state); !conditionShown && note) {
        text = note;
    } else if (state.PortNumber < kLptNumberBase) {
        text = "COM " + std::to_string(state.PortNumber) + " ";
        if (conditionShown) {
            AppendCondition(text, state.portCondition);
        } else if (settings.StatusInTitle == 1 && SettingsRead(state)) {
            FormatLineSettings(text, state.dcb);
        }
        if (settings.SpyConnectInTitle == 1 && shared.lamps.serial[kDCD] &&
            !shared.spy.connectText.empty()) {
            text += " " + shared.spy.connectText;
        }
        std::int16_t n = settings.RDTDSpeedUpdate;
        if (settings.SpySpeedInTitle == 1 && n != 0) {
            long tx = SpyRate(shared.spy.sentSnapshot, n);
            long rx = SpyRate(shared.spy.receivedSnapshot, n);
            if (tx != 0 || rx != 0) {
                text += text.empty() ? " TD:" : " TD: ";
                text += std::to_string(tx) + "  RD:" + std::to_string(rx);
            }
        }
    } else {
        text = "LPT " + std::to_string(state.PortNumber - kLptNumberBase);
        if (conditionShown) {
            text += " ";
            AppendCondition(text, state.portCondition);
        }
    }
    LimitText(text);
    return text;
}

void LimitText(std::string& text) {
    if (text.size() > kTextLimit) text.resize(kTextLimit);
}

}  // namespace lg
