#include "soak_plan.h"

#include <algorithm>
#include <random>

#include "support/ini_text.h"

namespace soak {

const char* const kRingSound = "/soak/ring.wav";
const char* const kConnectSound = "/soak/connect.wav";
const char* const kDisconnectSound = "/soak/disconnect.wav";

namespace {

constexpr std::uint64_t kSecond = 1000;
constexpr std::uint64_t kMinute = 60 * kSecond;
constexpr std::uint64_t kDay = 24 * 60 * kMinute;
// After its last ring a call's ring line is due 10 s later; after a hangup the disconnect part
// is written with the next sample. Quiet this long, an event is over.
constexpr std::uint64_t kSettleMs = 15 * kSecond;
// The monitor samples every 500 ms from time 0, and the modem's replies reach the terminal some
// milliseconds after the carrier changed ("CONNECT ..." after it came, "NO CARRIER" after it
// went); a sample in between would start or log the call on the other side of those bytes.
// Carrier changes therefore come about halfway between samples: the commands that bring the
// carrier are written 20 ms early (they take that long on the line), hang-ups come on the
// half, and port switches (which restart the sampling timer) come on a sample's time.
constexpr std::uint64_t kSamplePeriodMs = 500;

std::uint64_t BetweenSamples(std::uint64_t ms) {
    return ms / kSamplePeriodMs * kSamplePeriodMs + kSamplePeriodMs / 2;
}
std::uint64_t OnASample(std::uint64_t ms) {
    return ms / kSamplePeriodMs * kSamplePeriodMs;
}
constexpr std::uint64_t kCommandOnTheLineMs = 20;

class Dice {
  public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t between(std::uint64_t low, std::uint64_t high) {
        return std::uniform_int_distribution<std::uint64_t>(low, high)(engine_);
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(engine_); }
    std::string digits(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += static_cast<char>('0' + between(0, 9));
        return text;
    }
    // Text without anything the modem or the spy would take as a command ("+++", "AT", "D").
    std::string text(std::size_t length) {
        static constexpr char kLetters[] = "abcefghijklmnopqrstuvwxyz 0123456789.,";
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i) bytes += kLetters[between(0, sizeof kLetters - 2)];
        return bytes;
    }

  private:
    std::mt19937_64 engine_;
};

// Traffic both ways between from and to, at least 1.5 s apart.
std::vector<Transfer> Traffic(Dice& dice, std::uint64_t from, std::uint64_t to) {
    std::vector<Transfer> traffic;
    for (std::uint64_t at = from + dice.between(0, 2000); at + 3000 < to;
         at += dice.between(1500, 90 * kSecond)) {
        traffic.push_back({at, dice.chance(0.6), dice.text(dice.between(1, 200))});
    }
    return traffic;
}

std::uint64_t CallLength(Dice& dice) {
    if (dice.chance(0.1)) return dice.between(30 * kMinute, 3 * 60 * kMinute);
    return dice.between(45 * kSecond, 25 * kMinute);
}

Event Call(Dice& dice, EventKind kind, std::uint64_t start, std::uint64_t length) {
    Event e;
    e.kind = kind;
    e.start = start;
    if (kind == EventKind::Answered) {
        e.rings = static_cast<int>(dice.between(1, 4));
        // Answering stops the ring: a sample must see its RI first, so the answer comes more
        // than a sample period after the ring began.
        const std::uint64_t lastRing = start + (e.rings - 1) * kRingPeriodMs;
        e.answerAt = BetweenSamples(lastRing + dice.between(1100, 1800)) - kCommandOnTheLineMs;
        e.carrierUp = e.answerAt + kCarrierDelayMs;
    } else {
        e.start = BetweenSamples(start) - kCommandOnTheLineMs;
        e.number = dice.digits(static_cast<int>(dice.between(3, 11)));
        e.carrierUp = e.start + kCarrierDelayMs;
    }
    e.carrierDown = BetweenSamples(e.carrierUp + length);
    if (kind != EventKind::Dropped) e.traffic = Traffic(dice, e.carrierUp + 3000, e.carrierDown);
    e.end = e.carrierDown + kSettleMs;
    if (kind == EventKind::Answered) {
        e.end = std::max(e.end, e.start + (e.rings - 1) * kRingPeriodMs + 10 * kSecond + kSettleMs);
    }
    return e;
}

Event Next(Dice& dice, std::uint64_t start) {
    const std::uint64_t roll = dice.between(0, 99);
    if (roll < 30) return Call(dice, EventKind::Answered, start, CallLength(dice));
    if (roll < 60) return Call(dice, EventKind::Dialled, start, CallLength(dice));
    if (roll < 72) return Call(dice, EventKind::Dropped, start, dice.between(2, 20) * kSecond);
    if (roll < 94) {
        Event e;
        e.kind = EventKind::Unanswered;
        e.start = start;
        e.rings = static_cast<int>(dice.between(1, 8));
        e.end = start + (e.rings - 1) * kRingPeriodMs + 10 * kSecond + kSettleMs;
        return e;
    }
    Event e;
    e.kind = EventKind::AwayAndBack;
    e.start = OnASample(start);
    e.backAt = OnASample(e.start + dice.between(30 * kSecond, 30 * kMinute));
    e.rings = static_cast<int>(dice.between(1, 3));  // rung on COM1 while away, never seen
    e.end = e.backAt + kSettleMs;
    return e;
}

}  // namespace

Plan MakePlan(double days, std::uint64_t seed) {
    Dice dice(seed);
    Plan plan;
    plan.seed = seed;
    plan.length = static_cast<std::uint64_t>(days * static_cast<double>(kDay));
    // The first call spans the wrap of the tick count, ten minutes into it.
    Event first = Call(dice, EventKind::Dialled, 5 * kMinute, 20 * kMinute);
    plan.wrapAt = first.carrierUp + 10 * kMinute;
    plan.tickBase = static_cast<std::uint32_t>((std::uint64_t{1} << 32) - plan.wrapAt);
    plan.events.push_back(first);
    std::uint64_t at = first.end;
    for (;;) {
        // Quiet between events: from seconds to an hour, shorter by day than by night.
        at += dice.between(20 * kSecond, dice.chance(0.7) ? 20 * kMinute : 60 * kMinute);
        Event next = Next(dice, at);
        if (next.end + kMinute > plan.length) break;
        plan.events.push_back(next);
        at = next.end;
    }
    plan.endAt = std::max(at, plan.events.back().end) + kMinute;
    return plan;
}

namespace {
std::string At(std::uint64_t ms) {
    return "at " + std::to_string(ms) + " ";
}
}  // namespace

std::string ScenarioText(const Plan& plan) {
    std::string s = "# soak run, seed " + std::to_string(plan.seed) + "\n";
    s += "start 2024-02-27 23:50:00\n";
    s += "ticks " + std::to_string(plan.tickBase) + "\n";
    s += At(1000) + "program open COM1\n";
    for (const Event& e : plan.events) {
        switch (e.kind) {
            case EventKind::Answered:
                s += At(e.start) + "ring COM1 " + std::to_string(e.rings + 3) + "\n";
                s += At(e.answerAt) + "program write \"ATA\\r\"\n";
                break;
            case EventKind::Dialled:
            case EventKind::Dropped:
                s += At(e.start) + "program write \"ATDT" + e.number + "\\r\"\n";
                break;
            case EventKind::Unanswered:
                s += At(e.start) + "ring COM1 " + std::to_string(e.rings) + "\n";
                break;
            case EventKind::AwayAndBack:
                s += At(e.start) + "menu 102\n";
                s += At(e.start + 5000) + "ring COM1 " + std::to_string(e.rings) + "\n";
                s += At(e.backAt) + "menu 101\n";
                break;
        }
        for (const Transfer& t : e.traffic) {
            s +=
                At(t.at) + (t.received ? "receive COM1 \"" : "program write \"") + t.bytes + "\"\n";
        }
        if (e.carrierDown != 0) s += At(e.carrierDown) + "hangup COM1\n";
    }
    s += At(plan.endAt - 5000) + "program close\n";
    s += At(plan.endAt) + "end\n";
    return s;
}

std::string IniText() {
    const std::string sounds = std::string("RISound=") + kRingSound +
                               "\nConnectSound=" + kConnectSound +
                               "\nDisconnectSound=" + kDisconnectSound + "\n";
    return lg::test::MainSection(1) + lg::test::PortSection("COM1",
                                                            "Log RI=1\n"
                                                            "Log DCD=1\n"
                                                            "Dial number=1\n"
                                                            "Log total bytes=1\n"
                                                            "DCD Interval=30\n"
                                                            "Negotiation Delay=0\n"
                                                            "SPY Connect in Title=1\n"
                                                            "SPY Speed in Title=1\n"
                                                            "RIPlaySound=1\n"
                                                            "ConnectPlaySound=1\n"
                                                            "DisconnectPlaySound=1\n" +
                                                                sounds);
}

}  // namespace soak
