#include "platform/sim/modem.h"

#include <cctype>

namespace lg {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kBackspace = 8;
constexpr char kEscapeCharacter = '+';
constexpr int kEscapeLength = 3;

// Commands that take an optional number and change nothing the emulation models.
constexpr std::string_view kSettingCommands = "BCILMNPQTVWXY";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int TakeNumber(const std::string& text, std::size_t& i) {
    int value = 0;
    while (i < text.size() && IsDigit(text[i])) {
        value = value * 10 + (text[i] - '0');
        if (value > 9999) value = 9999;
        ++i;
    }
    return value;
}

}  // namespace

SimModem::SimModem(Scheduler& scheduler) : scheduler_(scheduler) {}

SimModem::~SimModem() {
    scheduler_.cancel(outboxEvent_);
    scheduler_.cancel(callEvent_);
    scheduler_.cancel(ringEvent_);
    scheduler_.cancel(escapeEvent_);
}

void SimModem::connect(DteLink* link) {
    link_ = link;
    publishLines();
}

void SimModem::publishLines() {
    if (!link_) return;
    StatusLines lines;
    lines.cts = true;
    lines.dsr = true;
    lines.ri = ri_;
    lines.dcd = carrier_;
    link_->setDeviceLines(lines);
}

// ---- to the computer ----

void SimModem::reply(std::string_view text) {
    std::string framed = "\r\n";
    framed += text;
    framed += "\r\n";
    send(framed);
}

void SimModem::send(std::string_view bytes) {
    outbox_ += bytes;
    if (outboxEvent_ == 0) {
        outboxEvent_ = scheduler_.after(kReplyDelayMs, [this] { flushOutbox(); });
    }
}

void SimModem::flushOutbox() {
    outboxEvent_ = 0;
    std::string block;
    block.swap(outbox_);
    if (link_) link_->sendToDte(block);
}

// ---- from the computer ----

void SimModem::byteFromDte(std::uint8_t byte) {
    switch (mode_) {
        case Mode::Command:
        case Mode::OnlineCommand:
            commandByte(byte);
            break;
        case Mode::Dialing:
        case Mode::Answering:
            // Any key but a line end abandons the call attempt.
            if (byte != kCarriageReturn && byte != kLineFeed) dropCarrier(true);
            break;
        case Mode::Online:
            dataByte(byte);
            break;
    }
}

void SimModem::commandByte(std::uint8_t byte) {
    if (echo_) send(std::string_view(reinterpret_cast<const char*>(&byte), 1));
    if (byte == kLineFeed) return;
    if (byte == kBackspace) {
        if (!commandLine_.empty()) commandLine_.pop_back();
        return;
    }
    if (byte != kCarriageReturn) {
        if (commandLine_.size() < kCommandLineLimit) {
            commandLine_ += static_cast<char>(std::toupper(byte));
        } else {
            commandOverflow_ = true;
        }
        return;
    }
    std::string line;
    line.swap(commandLine_);
    const bool overflow = commandOverflow_;
    commandOverflow_ = false;
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || line.compare(start, 2, "AT") != 0) return;  // not a command
    if (overflow) {
        reply("ERROR");
        return;
    }
    execute(line.substr(start + 2));
}

void SimModem::execute(const std::string& commands) {
    std::size_t i = 0;
    while (i < commands.size()) {
        const char c = commands[i++];
        if (c == ' ') continue;
        switch (c) {
            case 'Z':
                if (carrier_ || mode_ != Mode::Command) dropCarrier(false);
                echo_ = true;
                reply("OK");
                return;
            case 'D':
                if (carrier_) {
                    reply("ERROR");
                } else {
                    startCall(Mode::Dialing);
                }
                return;
            case 'A':
                if (carrier_) {
                    reply("ERROR");
                } else if (ringing_) {
                    startCall(Mode::Answering);
                } else {
                    reply("NO CARRIER");
                }
                return;
            case 'O':
                TakeNumber(commands, i);
                if (!carrier_) {
                    reply("ERROR");
                    return;
                }
                mode_ = Mode::Online;
                lastDataMs_ = scheduler_.now();
                reply(connectMessage_);
                return;
            case 'H':
                if (TakeNumber(commands, i) == 0 && carrier_) {
                    dropCarrier(true);
                    return;
                }
                break;
            case 'E':
                echo_ = TakeNumber(commands, i) != 0;
                break;
            case '&':
            case '%':
            case '\\':
                if (i < commands.size()) ++i;
                TakeNumber(commands, i);
                break;
            case 'S':
                TakeNumber(commands, i);
                if (i < commands.size() && commands[i] == '?') {
                    ++i;
                } else if (i < commands.size() && commands[i] == '=') {
                    ++i;
                    TakeNumber(commands, i);
                }
                break;
            default:
                if (kSettingCommands.find(c) == std::string_view::npos) {
                    reply("ERROR");
                    return;
                }
                TakeNumber(commands, i);
                break;
        }
    }
    reply("OK");
}

void SimModem::dataByte(std::uint8_t byte) {
    const std::uint64_t now = scheduler_.now();
    const std::uint64_t quiet = now - lastDataMs_;
    lastDataMs_ = now;
    ++bytesToRemote_;
    const bool escapeGoesOn = byte == kEscapeCharacter &&
                              (plusCount_ == 0 ? quiet >= kGuardTimeMs : quiet <= kGuardTimeMs) &&
                              plusCount_ < kEscapeLength;
    scheduler_.cancel(escapeEvent_);
    escapeEvent_ = 0;
    if (!escapeGoesOn) {
        plusCount_ = 0;
        return;
    }
    if (++plusCount_ == kEscapeLength) {
        escapeEvent_ = scheduler_.after(kGuardTimeMs, [this] { escapeCheck(); });
    }
}

void SimModem::escapeCheck() {
    escapeEvent_ = 0;
    plusCount_ = 0;
    if (mode_ != Mode::Online) return;
    mode_ = Mode::OnlineCommand;
    reply("OK");
}

void SimModem::dteControlLines(bool dtr, bool /*rts*/) {
    const bool dropped = dtr_ && !dtr;
    dtr_ = dtr;
    if (dropped && (carrier_ || mode_ == Mode::Dialing || mode_ == Mode::Answering)) {
        dropCarrier(true);
    }
}

// ---- calls ----

void SimModem::startCall(Mode mode) {
    stopRinging();  // off hook
    mode_ = mode;
    scheduler_.cancel(callEvent_);
    callEvent_ = scheduler_.after(kConnectDelayMs, [this] { connectCall(); });
}

void SimModem::connectCall() {
    callEvent_ = 0;
    carrier_ = true;
    mode_ = Mode::Online;
    lastDataMs_ = scheduler_.now();
    plusCount_ = 0;
    publishLines();
    reply(connectMessage_);
}

void SimModem::dropCarrier(bool report) {
    scheduler_.cancel(callEvent_);
    scheduler_.cancel(escapeEvent_);
    callEvent_ = 0;
    escapeEvent_ = 0;
    plusCount_ = 0;
    mode_ = Mode::Command;
    const bool hadCarrier = carrier_;
    carrier_ = false;
    if (hadCarrier) publishLines();
    if (report) reply("NO CARRIER");
}

void SimModem::remoteHangup() {
    if (ringing_) stopRinging();
    if (carrier_ || mode_ == Mode::Dialing || mode_ == Mode::Answering) dropCarrier(true);
}

void SimModem::receiveFromRemote(std::string_view bytes) {
    if (mode_ == Mode::Online && !bytes.empty()) send(bytes);
}

// ---- ringing ----

void SimModem::ring(int count) {
    if (count <= 0 || carrier_ || mode_ != Mode::Command) return;  // busy: no ring here
    stopRinging();
    ringing_ = true;
    ringsLeft_ = count;
    ringOn();
}

void SimModem::ringOn() {
    --ringsLeft_;
    ri_ = true;
    publishLines();
    reply("RING");
    ringEvent_ = scheduler_.after(kRingOnMs, [this] { ringOff(); });
}

void SimModem::ringOff() {
    ri_ = false;
    publishLines();
    ringEvent_ = scheduler_.after(kRingOffMs, [this] {
        if (ringsLeft_ > 0) {
            ringOn();
        } else {
            ringEvent_ = 0;
            ringing_ = false;
        }
    });
}

void SimModem::stopRinging() {
    scheduler_.cancel(ringEvent_);
    ringEvent_ = 0;
    ringing_ = false;
    ringsLeft_ = 0;
    if (ri_) {
        ri_ = false;
        publishLines();
    }
}

}  // namespace lg
