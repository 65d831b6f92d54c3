#include "platform/host/network/rfc2217/com_port_client.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lg::host::rfc2217 {

using namespace telnet;

namespace {

bool printable(std::uint8_t byte) {
    return byte >= 0x20 && byte < 0x7F;
}

}  // namespace

ComPortClient::ComPortClient(std::uint64_t nowMs) : negotiationDeadline_(nowMs + kNegotiationMs) {
    options_.acceptLocal(kBinary);
    options_.acceptLocal(kSuppressGoAhead);
    options_.acceptLocal(kComPort);
    options_.acceptRemote(kBinary);
    options_.acceptRemote(kSuppressGoAhead);
    options_.requestLocal(kComPort, out_);
    options_.requestLocal(kBinary, out_);
    options_.requestRemote(kBinary, out_);
    options_.requestLocal(kSuppressGoAhead, out_);
    options_.requestRemote(kSuppressGoAhead, out_);
}

void ComPortClient::receive(const std::uint8_t* bytes, std::size_t size,
                            std::vector<std::uint8_t>& data) {
    if (mode_ == Mode::Raw) {
        data.insert(data.end(), bytes, bytes + size);
        return;
    }
    data_ = &data;
    decoder_.feed(bytes, size, *this);
    data_ = nullptr;
}

void ComPortClient::advance(std::uint64_t nowMs) {
    if (mode_ != Mode::Negotiating || nowMs < negotiationDeadline_) return;
    mode_ = decoder_.heardTelnet() ? Mode::DataOnly : Mode::Raw;
}

std::optional<std::uint64_t> ComPortClient::deadline() const {
    if (mode_ != Mode::Negotiating) return std::nullopt;
    return negotiationDeadline_;
}

std::size_t ComPortClient::send(const std::uint8_t* bytes, std::size_t size) {
    if (suspended_) return 0;
    const std::size_t queued = output().size();
    if (queued >= kMaxOutput) return 0;
    // Each byte takes at most two in the output.
    const std::size_t taken = std::min(size, (kMaxOutput - queued + 1) / 2);
    if (mode_ == Mode::Raw) {
        out_.insert(out_.end(), bytes, bytes + taken);
    } else {
        AppendTelnetData(out_, bytes, taken, options_.localOn(kBinary));
    }
    return taken;
}

bool ComPortClient::setDtr(bool on) {
    if (mode_ != Mode::ComPort) return false;
    command(ComPortCommand::SetControl, on ? kControlDtrOn : kControlDtrOff);
    return true;
}

bool ComPortClient::setRts(bool on) {
    if (mode_ != Mode::ComPort) return false;
    command(ComPortCommand::SetControl, on ? kControlRtsOn : kControlRtsOff);
    return true;
}

void ComPortClient::askSettings() {
    if (mode_ != Mode::ComPort) return;
    const std::array<std::uint8_t, 4> anyRate{0, 0, 0, 0};
    command(ComPortCommand::SetBaudRate, anyRate.data(), anyRate.size());
    command(ComPortCommand::SetDataSize, kAskCurrent);
    command(ComPortCommand::SetParity, kAskCurrent);
    command(ComPortCommand::SetStopSize, kAskCurrent);
    command(ComPortCommand::SetControl, kControlAskDtr);
    command(ComPortCommand::SetControl, kControlAskRts);
    // Not an RFC 2217 request, but servers answer it with the current lines (ser2net does),
    // and those that do not ignore it.
    command(ComPortCommand::NotifyModemState, nullptr, 0);
}

std::span<const std::uint8_t> ComPortClient::output() const {
    return {out_.data() + outHead_, out_.size() - outHead_};
}

void ComPortClient::consumed(std::size_t size) {
    outHead_ += std::min(size, out_.size() - outHead_);
    if (outHead_ == out_.size()) {
        out_.clear();
        outHead_ = 0;
    } else if (outHead_ > out_.size() / 2) {
        out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(outHead_));
        outHead_ = 0;
    }
}

void ComPortClient::data(const std::uint8_t* bytes, std::size_t size) {
    if (data_) data_->insert(data_->end(), bytes, bytes + size);
}

void ComPortClient::negotiation(std::uint8_t verb, std::uint8_t option) {
    options_.received(verb, option, out_);
    followNegotiation();
}

void ComPortClient::followNegotiation() {
    decoder_.setBinary(options_.remoteOn(kBinary));
    if (mode_ == Mode::ComPort && !options_.localOn(kComPort)) {
        mode_ = Mode::DataOnly;
        return;
    }
    if (mode_ == Mode::DataOnly && options_.localOn(kComPort)) {
        startComPort();  // an agreement that came after the time-out
        return;
    }
    if (mode_ != Mode::Negotiating) return;
    if (options_.localOn(kComPort)) {
        startComPort();
    } else if (options_.localRefused(kComPort)) {
        mode_ = Mode::DataOnly;
    }
}

void ComPortClient::startComPort() {
    mode_ = Mode::ComPort;
    command(ComPortCommand::SetModemStateMask, kModemStateMask);
    command(ComPortCommand::SetLineStateMask, kLineStateMask);
    askSettings();
}

void ComPortClient::subnegotiation(std::uint8_t option, const std::uint8_t* payload,
                                   std::size_t size) {
    if (option != kComPort || size == 0 ||
        options_.local(kComPort) == OptionNegotiation::State::No) {
        ++malformed_;
        return;
    }
    comPortAnswer(payload[0], payload + 1, size - 1);
}

void ComPortClient::comPortAnswer(std::uint8_t code, const std::uint8_t* value, std::size_t size) {
    const auto is = [code](ComPortCommand c) {
        return code == static_cast<std::uint8_t>(c) + kServerCodeOffset;
    };
    const bool oneByte = size == 1;
    const std::uint8_t v = size > 0 ? value[0] : 0;

    if (is(ComPortCommand::Signature)) {
        if (size == 0) {
            command(ComPortCommand::Signature, reinterpret_cast<const std::uint8_t*>(kSignature),
                    std::strlen(kSignature));
        } else {
            serverSignature_.clear();
            for (std::size_t i = 0; i < size && serverSignature_.size() < kMaxSignature; ++i) {
                serverSignature_ += printable(value[i]) ? static_cast<char>(value[i]) : '?';
            }
        }
    } else if (is(ComPortCommand::SetBaudRate) && size == 4) {
        const std::uint32_t rate = (std::uint32_t{value[0]} << 24) |
                                   (std::uint32_t{value[1]} << 16) |
                                   (std::uint32_t{value[2]} << 8) | std::uint32_t{value[3]};
        if (rate != 0) settings_.baudRate = rate;
    } else if (is(ComPortCommand::SetDataSize) && oneByte && v >= 5 && v <= 8) {
        settings_.dataSize = v;
    } else if (is(ComPortCommand::SetParity) && oneByte && v >= kParityNone && v <= kParitySpace) {
        settings_.parity = v;
    } else if (is(ComPortCommand::SetStopSize) && oneByte && v >= kStopOne &&
               v <= kStopOneAndHalf) {
        settings_.stopSize = v;
    } else if (is(ComPortCommand::SetControl) && oneByte) {
        // Other values (flow control, break) and answers that echo the question are not lines.
        if (v == kControlDtrOn || v == kControlDtrOff) dtr_ = v == kControlDtrOn;
        if (v == kControlRtsOn || v == kControlRtsOff) rts_ = v == kControlRtsOn;
    } else if (is(ComPortCommand::NotifyLineState) && oneByte) {
        lineState_ = v;
    } else if (is(ComPortCommand::NotifyModemState) && oneByte) {
        modemState_ = v;
    } else if (is(ComPortCommand::FlowControlSuspend)) {
        suspended_ = true;
    } else if (is(ComPortCommand::FlowControlResume)) {
        suspended_ = false;
    } else if ((is(ComPortCommand::SetLineStateMask) || is(ComPortCommand::SetModemStateMask)) &&
               oneByte) {
        // The server confirms a mask.
    } else if (is(ComPortCommand::PurgeData) && oneByte) {
        // The server confirms a purge; the client asks for none.
    } else {
        ++malformed_;
    }
}

void ComPortClient::command(ComPortCommand command, const std::uint8_t* value, std::size_t size) {
    std::vector<std::uint8_t> payload;
    payload.reserve(size + 1);
    payload.push_back(static_cast<std::uint8_t>(command));
    if (size > 0) payload.insert(payload.end(), value, value + size);
    AppendSubnegotiation(out_, kComPort, payload.data(), payload.size());
}

}  // namespace lg::host::rfc2217
