#include "spy/comm_traffic.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace lg {

namespace {

// Longer reads are bulk data, not modem replies.
constexpr std::int32_t kLongestExaminedRead = 59;
// A capture buffer longer than this is emptied before more is added, so that it never holds
// more than kCaptureKeep + kLongestExaminedRead characters.
constexpr std::size_t kCaptureKeep = 80;
static_assert(kCaptureKeep + kLongestExaminedRead < kCaptureBufferRoom);

constexpr std::string_view kConnect = "CONNECT";
constexpr std::string_view kAnswerCommand = "ATA";
constexpr std::string_view kErrorCorrection = "ARQ";
constexpr const char* kAnswering = "Dialed: Answering";

constexpr auto npos = std::string::npos;

std::int64_t magnitude(std::int16_t n) {
    return n < 0 ? -std::int64_t{n} : std::int64_t{n};
}

bool isWatched(const SharedRecord& shared, std::int16_t id) {
    return id == shared.state.PortNumber - 1;
}

bool carrier(const SharedRecord& shared) {
    return shared.lamps.serial[kDCD];
}

// While the call is counted from the line (spy/call_bytes.h), the calls of programs are not.
bool countsTheCall(const SharedRecord& shared) {
    return carrier(shared) && !shared.spy.callFrom;
}

bool connectCaptureWanted(const SharedRecord& shared) {
    const PortSettings& ps = shared.settings;
    return shared.state.connectHook && (ps.SpyConnectInDisplay == 1 || ps.SpyConnectInTitle == 1) &&
           shared.state.connectArmed;
}

bool dialCaptureWanted(const SharedRecord& shared) {
    return shared.state.dialHook && !carrier(shared) && shared.settings.DialNumber == 1 &&
           shared.state.dialArmed;
}

bool isLineEnd(std::uint8_t byte) {
    return byte == '\r' || byte == '\n';
}

char upper(std::uint8_t byte) {
    return static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte);
}

// The buffer holds text: a NUL byte ends what is taken from a read.
void appendUpperCase(std::string& captureBuffer, const std::uint8_t* bytes, std::int32_t count) {
    if (captureBuffer.size() > kCaptureKeep) captureBuffer.clear();
    for (std::int32_t i = 0; i < count && bytes[i] != 0; ++i) captureBuffer += upper(bytes[i]);
}

// The rest of the line from `from`: at most kCapturedTextMax characters, cut before the first
// carriage return or, when there is none, before the first line feed.
std::string restOfLine(const std::string& buffer, std::size_t from) {
    std::string text = buffer.substr(std::min(from, buffer.size()), kCapturedTextMax);
    std::size_t end = text.find('\r');
    if (end == npos) end = text.find('\n');
    if (end != npos) text.resize(end);
    return text;
}

// A "D" preceded by "&" or "%" belongs to AT&D or AT%D, not to a dial command.
bool isDialCommand(const std::string& buffer, std::size_t d) {
    return d == 0 || (buffer[d - 1] != '&' && buffer[d - 1] != '%');
}

bool isDialMode(char c) {
    return c == 'T' || c == 'P';
}

void captureDial(SharedRecord& shared) {
    const std::string& buffer = shared.spy.captureBuffer;
    std::string& dialString = shared.spy.dialString;
    std::size_t d = buffer.rfind('D');
    if (d != npos && isDialCommand(buffer, d)) {
        std::size_t from = d + 1;
        if (from < buffer.size() && isDialMode(buffer[from])) ++from;
        dialString = restOfLine(buffer, from);
    }
    if (buffer.find(kAnswerCommand) != npos) dialString = kAnswering;
    if (!dialString.empty()) shared.state.dialArmed = false;
}

void captureConnect(SharedRecord& shared) {
    const std::string& buffer = shared.spy.captureBuffer;
    std::size_t at = buffer.find(kConnect);
    if (at == npos) return;
    std::size_t from = at + kConnect.size();
    while (from < buffer.size() && buffer[from] >= '0' && buffer[from] <= '9') ++from;
    ++from;  // the blank after the word (or the digits)
    shared.spy.connectText = restOfLine(buffer, from);
    shared.state.connectArmed = false;
    shared.state.titleRefresh = true;
    shared.lamps.serial[kARQ] = buffer.find(kErrorCorrection) != npos;
}

void examineLine(SharedRecord& shared) {
    MonitorState& st = shared.state;
    if (!carrier(shared) && st.dialArmed && st.dialHook) captureDial(shared);
    if (st.connectArmed && st.connectHook) captureConnect(shared);
    shared.spy.captureBuffer.clear();
}

// Kept out of NoteRead, so that a read that is only counted does not pay for the frame that
// collecting a reply needs.
[[gnu::noinline]] void collectReply(SharedRecord& shared, const std::uint8_t* buffer,
                                    std::int32_t m) {
    appendUpperCase(shared.spy.captureBuffer, buffer, m);
    if (!isLineEnd(buffer[m - 1])) return;
    examineLine(shared);
}

}  // namespace

void NoteWrite(SharedRecord& shared, std::int16_t id, std::int16_t result) {
    if (!isWatched(shared, id)) return;
    const std::int64_t m = magnitude(result);
    shared.spy.sentCount += m;
    if (countsTheCall(shared)) shared.spy.sentThisCall += m;
}

void NoteRead(SharedRecord& shared, std::int16_t id, const std::uint8_t* buffer, std::int16_t size,
              std::int16_t result) {
    if (!isWatched(shared, id)) return;
    const std::int64_t m = magnitude(result);
    shared.spy.receivedCount += m;
    if (countsTheCall(shared)) shared.spy.receivedThisCall += m;

    if (!connectCaptureWanted(shared) && !dialCaptureWanted(shared)) return;
    // Only what the call can have put into the caller's buffer is looked at.
    if (m <= 0 || m > kLongestExaminedRead || buffer == nullptr || m > size) return;
    collectReply(shared, buffer, static_cast<std::int32_t>(m));
}

}  // namespace lg
