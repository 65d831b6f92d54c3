#include "monitor/call_log.h"

#include <cmath>
#include <iostream>
#include <string_view>

#include "monitor/log_time.h"

namespace lg {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::string_view kConnectedLabel = "Connected: ";
constexpr std::string_view kDisconnectedLabel = "Disconnected: ";
constexpr std::size_t kShortLine = 40;
// Longer lines than this need not be read whole: only "shorter than 40" matters.
constexpr std::size_t kTailBytes = 512;

std::int32_t elapsedMs(std::uint32_t now, std::uint32_t then) {
    return static_cast<std::int32_t>(now - then);
}

std::int64_t roundHalfAway(double value) {
    return static_cast<std::int64_t>(value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5));
}

}  // namespace

CallLog::CallLog(System& system, Clock& clock, Files& files)
    : system_(system), clock_(clock), files_(files) {}

std::string CallLog::logPath(const char* extension) const {
    std::string module = system_.GetModuleFileName("lineglow.exe");
    if (module.size() < 3) return std::string();
    return module.substr(0, module.size() - 3) + extension;
}

std::string CallLog::ringLogPath() const {
    return logPath("RI");
}
std::string CallLog::connectionLogPath() const {
    return logPath("DCD");
}

AppendResult CallLog::append(const std::string& path, const std::string& text) {
    AppendResult result = files_.Append(path, text);
    FailureSpell& spell = failures_[path];
    if (result.ok) {
        spell.succeeded(clock_.GetTickCount());
    } else if (spell.failed(clock_.GetTickCount())) {
        std::cerr << "lineglow: cannot write " << path << ": " << result.error
                  << "; the call log entry is dropped\n";
    }
    return result;
}

bool CallLog::lastLineIsShort(const std::string& path, bool& exists) {
    FileTail file = files_.ReadTail(path, kTailBytes);
    exists = file.exists;
    if (!file.exists || file.size == 0) return true;
    std::string tail = std::move(file.bytes);
    bool cutShort = tail.size() < file.size;
    // A final line end does not start another line.
    if (!tail.empty() && tail.back() == '\n') tail.pop_back();
    if (!tail.empty() && tail.back() == '\r') tail.pop_back();
    std::size_t cut = tail.find_last_of("\r\n");
    std::size_t length = cut == std::string::npos ? tail.size() : tail.size() - cut - 1;
    if (cut == std::string::npos && cutShort) return false;  // longer than the tail we read
    return length < kShortLine;
}

void CallLog::RingStep(SharedRecord& shared, bool ri, bool previousRi) {
    MonitorState& st = shared.state;
    bool rising = ri && !previousRi;
    if (rising && st.ringCount == 0) {
        st.ringCount = 1;
        st.lastRingTick = clock_.GetTickCount();
        st.callDate = clock_.GetLocalDateTime();
    }
    if (rising) {
        ++st.ringCount;
        st.lastRingTick = clock_.GetTickCount();
    }
    if (!ri && st.ringCount > 0 && elapsedMs(clock_.GetTickCount(), st.lastRingTick) > 10000) {
        std::string line = "Call: " + FormatLogTime(st.callDate) +
                           "   Signals= " + std::to_string(st.ringCount - 1) + kLineEnd;
        append(ringLogPath(), line);
        st.ringCount = 0;
    }
}

std::string CallLog::disconnectText(const SharedRecord& shared, std::uint32_t now) const {
    const MonitorState& st = shared.state;
    const PortSettings& ps = shared.settings;
    const SpyCounters& spy = shared.spy;
    std::string text = "  " + std::string(kDisconnectedLabel) + FormatLogTime(st.connectionDate);
    double seconds = elapsedMs(now, st.connectTick) / 1000.0 + ps.NegotiationDelay;
    text += "  Time= " + FormatDuration(roundHalfAway(seconds));
    if (ps.DialNumber == 1 && !spy.dialString.empty()) {
        if (spy.dialString == "Dialed: Answering") {
            text += "  " + spy.dialString;
        } else {
            text += "  Dialed: " + spy.dialString + "  ";
        }
    }
    if (ps.LogTotalBytes == 1) {
        text += "  Sent: " + std::to_string(spy.sentThisCall) +
                "  Recieved: " + std::to_string(spy.receivedThisCall) + " bytes";
    }
    return text + kLineEnd;
}

void CallLog::ConnectionStep(SharedRecord& shared, bool dcd) {
    MonitorState& st = shared.state;
    const PortSettings& ps = shared.settings;
    auto sinceConnect = [&] { return elapsedMs(clock_.GetTickCount(), st.connectTick) / 1000.0; };

    if (dcd) {
        if (st.dcdLogState == DcdLogState::Idle) {
            st.dcdLogState = DcdLogState::CarrierSeen;
            st.connectionDate = clock_.GetLocalDateTime();
        }
        if (sinceConnect() > ps.DCDInterval && st.dcdLogState == DcdLogState::CarrierSeen) {
            std::string path = connectionLogPath();
            bool exists = false;
            bool startLine = lastLineIsShort(path, exists) && exists;
            std::string text = std::string(startLine ? kLineEnd : "") +
                               std::string(kConnectedLabel) + FormatLogTime(st.connectionDate);
            // Until the first part is in the file the connection stays unwritten, so that a
            // disconnect part is never appended to some other line.
            connectPart_ = append(path, text);
            if (connectPart_.ok) {
                st.dcdLogState = DcdLogState::Written;
                const std::uint64_t lineStart = connectPart_.begin + (startLine ? 2 : 0);
                connectionInProgress_.reset();
                connectionInProgress_ = files_.HoldEntry(path, connectPart_, lineStart);
            }
        }
        return;
    }
    if (st.dcdLogState == DcdLogState::CarrierSeen && sinceConnect() > ps.DCDInterval) {
        st.dcdLogState = DcdLogState::Idle;
    }
    if (st.dcdLogState == DcdLogState::Written) writeDisconnect(shared);
}

void CallLog::writeDisconnect(SharedRecord& shared) {
    MonitorState& st = shared.state;
    std::uint32_t now = clock_.GetTickCount();
    st.connectionDate = clock_.GetLocalDateTime();
    const std::string path = connectionLogPath();
    if (!append(path, disconnectText(shared, now)).ok) files_.TakeBack(path, connectPart_);
    connectPart_ = AppendResult{};
    connectionInProgress_.reset();
    shared.spy.dialString.clear();
    st.dcdLogState = DcdLogState::Idle;
}

void CallLog::EndConnection(SharedRecord& shared) {
    if (shared.state.dcdLogState == DcdLogState::Written) writeDisconnect(shared);
}

void CallLog::FinishLeftConnection() {
    const std::string path = connectionLogPath();
    const FileTail file = files_.ReadTail(path, kTailBytes);
    if (!file.exists || !file.error.empty() || file.bytes.empty()) return;
    const std::string& tail = file.bytes;
    if (tail.back() == '\n' || tail.back() == '\r') return;  // the last line is whole
    const std::size_t cut = tail.find_last_of("\r\n");
    if (cut == std::string::npos && tail.size() < file.size) return;  // no first part, so long
    const std::string_view line =
        std::string_view(tail).substr(cut == std::string::npos ? 0 : cut + 1);
    if (line.rfind(kConnectedLabel, 0) != 0 || line.find(kDisconnectedLabel) != line.npos) return;
    // Another Lineglow that logs this connection holds its first byte.
    if (files_.EntryIsHeld(path, file.size - line.size())) return;
    append(path, std::string(kEndNotSeen) + kLineEnd);
}

}  // namespace lg
