#include "monitor/call_log.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "monitor/log_time.h"

namespace lg {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kShortLine = 40;
// Longer lines than this need not be read whole: only "shorter than 40" matters.
constexpr std::streamoff kTailBytes = 512;

std::int32_t elapsedMs(std::uint32_t now, std::uint32_t then) {
    return static_cast<std::int32_t>(now - then);
}

std::int64_t roundHalfAway(double value) {
    return static_cast<std::int64_t>(value < 0 ? std::ceil(value - 0.5) : std::floor(value + 0.5));
}

}  // namespace

CallLog::CallLog(System& system, Clock& clock) : system_(system), clock_(clock) {}

std::string CallLog::logPath(const char* extension) const {
    std::string module = system_.GetModuleFileName("lineglow.exe");
    if (module.size() < 3) return std::string();
    return module.substr(0, module.size() - 3) + extension;
}

std::string CallLog::ringLogPath() const { return logPath("RI"); }
std::string CallLog::connectionLogPath() const { return logPath("DCD"); }

bool CallLog::append(const std::string& path, const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto before = fs::file_size(path, ec);
    bool existed = !ec;
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (out) out.flush();
    bool ok = static_cast<bool>(out);
    int error = errno;
    out.close();
    if (!ok) {
        // Take back whatever part of the entry reached the file.
        if (existed) {
            fs::resize_file(path, before, ec);
        } else {
            fs::remove(path, ec);
        }
        if (reported_.insert(path).second) {
            std::cerr << "lineglow: cannot write " << path << ": "
                      << (error ? std::strerror(error) : "write failed")
                      << "; the call log entry is dropped\n";
        }
        return false;
    }
    reported_.erase(path);
    return true;
}

bool CallLog::lastLineIsShort(const std::string& path, bool& exists) {
    std::ifstream in(path, std::ios::binary);
    exists = static_cast<bool>(in);
    if (!in) return true;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= 0) return true;
    std::streamoff start = size > kTailBytes ? size - kTailBytes : 0;
    in.seekg(start);
    std::string tail(static_cast<std::size_t>(size - start), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    tail.resize(static_cast<std::size_t>(in.gcount()));
    // A final line end does not start another line.
    if (!tail.empty() && tail.back() == '\n') tail.pop_back();
    if (!tail.empty() && tail.back() == '\r') tail.pop_back();
    std::size_t cut = tail.find_last_of("\r\n");
    std::size_t length = cut == std::string::npos ? tail.size() : tail.size() - cut - 1;
    if (cut == std::string::npos && start > 0) return false;  // longer than the tail we read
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
        std::string line = "Call: " + FormatLogTime(st.callDate) + "   Signals= " +
                           std::to_string(st.ringCount - 1) + kLineEnd;
        append(ringLogPath(), line);
        st.ringCount = 0;
    }
}

std::string CallLog::disconnectText(const SharedRecord& shared, std::uint32_t now) const {
    const MonitorState& st = shared.state;
    const PortSettings& ps = shared.settings;
    const SpyCounters& spy = shared.spy;
    std::string text = "  Disconnected: " + FormatLogTime(st.connectionDate);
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
            std::string text = std::string(startLine ? kLineEnd : "") + "Connected: " +
                               FormatLogTime(st.connectionDate);
            // Until the first part is in the file the connection stays unwritten, so that a
            // disconnect part is never appended to some other line.
            if (append(path, text)) st.dcdLogState = DcdLogState::Written;
        }
        return;
    }
    if (st.dcdLogState == DcdLogState::CarrierSeen && sinceConnect() > ps.DCDInterval) {
        st.dcdLogState = DcdLogState::Idle;
    }
    if (st.dcdLogState == DcdLogState::Written) {
        std::uint32_t now = clock_.GetTickCount();
        st.connectionDate = clock_.GetLocalDateTime();
        append(connectionLogPath(), disconnectText(shared, now));
        shared.spy.dialString.clear();
        st.dcdLogState = DcdLogState::Idle;
    }
}

}  // namespace lg
