#include "soak_check.h"

#include <chrono>
#include <regex>

namespace soak {

namespace {

using namespace std::chrono;

// The scenario's start, 2024-02-27 23:50:00, as the logs' clock counts.
const sys_seconds kStart = sys_days{year{2024} / 2 / 27} + hours{23} + minutes{50};

// Sampling takes up to half a second to see a change, and the logs show whole seconds.
constexpr long long kEarliest = -1;
constexpr long long kLatest = 2;

// Seconds from the start of "M/D/Y HH:MM:SS" as the logs write it (years from 2000 as Y).
long long SecondsOf(const std::smatch& m, int first) {
    const auto day =
        year{2000 + std::stoi(m[first + 2])} / std::stoi(m[first]) / std::stoi(m[first + 1]);
    if (!day.ok()) return -1'000'000'000;
    const sys_seconds at = sys_days{day} + hours{std::stoi(m[first + 3])} +
                           minutes{std::stoi(m[first + 4])} + seconds{std::stoi(m[first + 5])};
    return (at - kStart).count();
}

std::vector<std::string> Lines(const std::string& text, std::string* problem) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            *problem = "the last line has no CR LF: " + text.substr(at);
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

bool Near(long long actualSeconds, std::uint64_t expectedMs) {
    const long long difference = actualSeconds - static_cast<long long>(expectedMs / 1000);
    return difference >= kEarliest && difference <= kLatest;
}

const std::string kTime = R"((\d{1,2})/(\d{1,2})/(\d{1,2}) (\d\d):(\d\d):(\d\d))";

}  // namespace

CheckResult CheckLogs(const Model& model, const std::string& ringLog,
                      const std::string& connectionLog) {
    CheckResult result;
    auto problem = [&](std::string text) {
        if (result.problems.size() < 20) result.problems.push_back(std::move(text));
    };

    std::string shape;
    const std::vector<std::string> rings = Lines(ringLog, &shape);
    if (!shape.empty()) problem("LINEGLOW.RI: " + shape);
    if (rings.size() != model.rings.size()) {
        problem("LINEGLOW.RI has " + std::to_string(rings.size()) + " lines, the model " +
                std::to_string(model.rings.size()));
    }
    const std::regex ringLine("Call: " + kTime + R"(   Signals= (\d+))");
    for (std::size_t i = 0; i < rings.size() && i < model.rings.size(); ++i) {
        ++result.ringLines;
        const ExpectedRing& want = model.rings[i];
        std::smatch m;
        const std::string where =
            "LINEGLOW.RI line " + std::to_string(i + 1) + " \"" + rings[i] + "\": ";
        if (!std::regex_match(rings[i], m, ringLine)) {
            problem(where + "not a call line");
            continue;
        }
        if (!Near(SecondsOf(m, 1), want.firstRing)) {
            problem(where + "first ring expected at " + std::to_string(want.firstRing / 1000) +
                    " s");
        }
        if (std::stoi(m[7]) != want.signals) {
            problem(where + "expected " + std::to_string(want.signals) + " signals");
        }
    }

    const std::vector<std::string> calls = Lines(connectionLog, &shape);
    if (!shape.empty()) problem("LINEGLOW.DCD: " + shape);
    if (calls.size() != model.connections.size()) {
        problem("LINEGLOW.DCD has " + std::to_string(calls.size()) + " lines, the model " +
                std::to_string(model.connections.size()));
    }
    const std::regex callLine(
        "Connected: " + kTime + "  Disconnected: " + kTime +
        R"(  Time= ([ \d]\d+):(\d\d):(\d\d)  (Dialed: Answering|Dialed: (\d+)  ))" +
        R"(  Sent: (\d+)  Recieved: (\d+) bytes)");
    for (std::size_t i = 0; i < calls.size() && i < model.connections.size(); ++i) {
        ++result.connectionLines;
        const ExpectedConnection& want = model.connections[i];
        std::smatch m;
        const std::string where =
            "LINEGLOW.DCD line " + std::to_string(i + 1) + " \"" + calls[i] + "\": ";
        if (!std::regex_match(calls[i], m, callLine)) {
            problem(where + "not a connection line");
            continue;
        }
        if (!Near(SecondsOf(m, 1), want.connected)) problem(where + "connect time is off");
        if (!Near(SecondsOf(m, 7), want.disconnected)) problem(where + "disconnect time is off");
        const long long shown =
            std::stoll(m[13]) * 3600 + std::stoll(m[14]) * 60 + std::stoll(m[15]);
        const long long length =
            static_cast<long long>((want.disconnected - want.connected) / 1000);
        if (shown < length - 1 || shown > length + 1) {
            problem(where + "duration expected " + std::to_string(length) + " s");
        }
        const std::string dialed = m[17].matched ? std::string(m[17]) : "Answering";
        if (dialed != want.dialed) problem(where + "expected Dialed " + want.dialed);
        if (std::stoll(m[18]) != want.sent) {
            problem(where + "expected " + std::to_string(want.sent) + " bytes sent");
        }
        if (std::stoll(m[19]) != want.received) {
            problem(where + "expected " + std::to_string(want.received) + " bytes received");
        }
    }
    return result;
}

}  // namespace soak
