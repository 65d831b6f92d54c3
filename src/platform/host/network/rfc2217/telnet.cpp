#include "platform/host/network/rfc2217/telnet.h"

namespace lg::host::rfc2217 {

using namespace telnet;

namespace {

class DataRun {
  public:
    explicit DataRun(TelnetSink& sink) : sink_(sink) {}
    ~DataRun() { flush(); }
    void add(std::uint8_t byte) { bytes_.push_back(byte); }
    void flush() {
        if (bytes_.empty()) return;
        sink_.data(bytes_.data(), bytes_.size());
        bytes_.clear();
    }

  private:
    TelnetSink& sink_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

void TelnetDecoder::command(std::uint8_t byte, TelnetSink&) {
    heardTelnet_ = true;
    switch (byte) {
        case kWill:
        case kWont:
        case kDo:
        case kDont:
            verb_ = byte;
            state_ = State::Verb;
            return;
        case kSb:
            state_ = State::SbOption;
            return;
        case kSe:
            ++malformed_;  // no subnegotiation to end
            state_ = State::Data;
            return;
        default:
            // NOP, GA, DM, AYT and the rest carry nothing for a com port.
            state_ = State::Data;
            return;
    }
}

void TelnetDecoder::feed(const std::uint8_t* bytes, std::size_t size, TelnetSink& sink) {
    DataRun run(sink);
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = bytes[i];
        switch (state_) {
            case State::Cr:
                state_ = State::Data;
                if (byte == kNul) break;
                [[fallthrough]];
            case State::Data:
                if (byte == kIac) {
                    state_ = State::Iac;
                } else {
                    run.add(byte);
                    if (byte == kCr && !binary_) state_ = State::Cr;
                }
                break;
            case State::Iac:
                if (byte == kIac) {
                    run.add(kIac);
                    state_ = State::Data;
                } else {
                    run.flush();
                    command(byte, sink);
                }
                break;
            case State::Verb:
                run.flush();
                sink.negotiation(verb_, byte);
                state_ = State::Data;
                break;
            case State::SbOption:
                sbOption_ = byte;
                sb_.clear();
                sbOverflow_ = false;
                state_ = State::Sb;
                break;
            case State::Sb:
                if (byte == kIac) {
                    state_ = State::SbIac;
                } else if (sb_.size() < kMaxSubnegotiation) {
                    sb_.push_back(byte);
                } else {
                    sbOverflow_ = true;
                }
                break;
            case State::SbIac:
                if (byte == kIac) {
                    if (sb_.size() < kMaxSubnegotiation) {
                        sb_.push_back(kIac);
                    } else {
                        sbOverflow_ = true;
                    }
                    state_ = State::Sb;
                } else if (byte == kSe) {
                    run.flush();
                    if (sbOverflow_) {
                        ++malformed_;
                    } else {
                        sink.subnegotiation(sbOption_, sb_.data(), sb_.size());
                    }
                    sb_.clear();
                    state_ = State::Data;
                } else {
                    // An unescaped IAC ends the subnegotiation without SE: drop it and take
                    // the byte as the command it introduces.
                    ++malformed_;
                    sb_.clear();
                    run.flush();
                    command(byte, sink);
                }
                break;
        }
    }
}

void AppendTelnetData(std::vector<std::uint8_t>& out, const std::uint8_t* bytes, std::size_t size,
                      bool binary) {
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = bytes[i];
        out.push_back(byte);
        if (byte == kIac) {
            out.push_back(kIac);
        } else if (byte == kCr && !binary && (i + 1 >= size || bytes[i + 1] != kLf)) {
            out.push_back(kNul);
        }
    }
}

void AppendNegotiation(std::vector<std::uint8_t>& out, std::uint8_t verb, std::uint8_t option) {
    out.insert(out.end(), {kIac, verb, option});
}

void AppendSubnegotiation(std::vector<std::uint8_t>& out, std::uint8_t option,
                          const std::uint8_t* payload, std::size_t size) {
    out.insert(out.end(), {kIac, kSb, option});
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(payload[i]);
        if (payload[i] == kIac) out.push_back(kIac);
    }
    out.insert(out.end(), {kIac, kSe});
}

}  // namespace lg::host::rfc2217
