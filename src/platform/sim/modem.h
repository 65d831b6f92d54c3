// A Hayes-style modem at the far end of a COM port's cable, on a phone line.
//
// Command mode: characters are echoed (ATE0 stops that) and a line that starts with "AT" is
// carried out when its carriage return arrives: "OK" for ATZ, AT&..., ATE, ATS..., ATH and the
// other settings; ATD... dials and ATA answers a ringing line, and after kConnectDelayMs the
// carrier comes on with the connect message. Data mode: bytes from the computer go to the remote
// end (nothing comes of them) and bytes from the remote end reach the computer; "+++" framed by
// a second of silence on each side returns to command mode with the call kept ("OK"), where ATH
// ends it and ATO resumes it. The carrier goes with "NO CARRIER" on ATH, when DTR drops, and when
// the remote end hangs up. An incoming call rings: RI on for 2 s, off for 4 s, "RING" to the
// computer with each ring. DSR and CTS are on all the time (the modem is switched on).
//
// Each reply reaches the computer as one block, kReplyDelayMs after its cause; the echo goes the
// same way, so characters typed together are echoed together.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/scheduler.h"
#include "platform/sim/serial_cable.h"

namespace lg {

class SimModem : public SerialDevice {
  public:
    static constexpr std::uint64_t kConnectDelayMs = 2500;
    static constexpr std::uint64_t kRingOnMs = 2000;
    static constexpr std::uint64_t kRingOffMs = 4000;
    static constexpr std::uint64_t kGuardTimeMs = 1000;
    static constexpr std::uint64_t kReplyDelayMs = 5;
    static constexpr std::size_t kCommandLineLimit = 80;

    explicit SimModem(Scheduler& scheduler);
    ~SimModem() override;
    SimModem(const SimModem&) = delete;
    SimModem& operator=(const SimModem&) = delete;

    // The message sent when the carrier comes, without its framing CR LF.
    void setConnectMessage(std::string message) { connectMessage_ = std::move(message); }
    const std::string& connectMessage() const { return connectMessage_; }

    // The phone line.
    void ring(int count);
    void remoteHangup();
    void receiveFromRemote(std::string_view bytes);

    // The cable.
    void connect(DteLink* link) override;
    void byteFromDte(std::uint8_t byte) override;
    void dteControlLines(bool dtr, bool rts) override;

    bool carrier() const { return carrier_; }
    bool ringing() const { return ringing_; }
    bool inDataMode() const { return mode_ == Mode::Online; }
    std::uint64_t bytesToRemote() const { return bytesToRemote_; }

  private:
    enum class Mode { Command, Dialing, Answering, Online, OnlineCommand };

    void commandByte(std::uint8_t byte);
    void dataByte(std::uint8_t byte);
    void execute(const std::string& commands);
    void startCall(Mode mode);
    void connectCall();
    void dropCarrier(bool report);
    void ringOn();
    void ringOff();
    void stopRinging();
    void escapeCheck();
    void publishLines();
    void reply(std::string_view text);
    void send(std::string_view bytes);
    void flushOutbox();

    Scheduler& scheduler_;
    DteLink* link_ = nullptr;
    std::string connectMessage_ = "CONNECT 14400/ARQ";

    Mode mode_ = Mode::Command;
    bool carrier_ = false;
    bool echo_ = true;
    bool dtr_ = false;
    std::string commandLine_;
    bool commandOverflow_ = false;

    bool ringing_ = false;
    bool ri_ = false;
    int ringsLeft_ = 0;

    std::uint64_t lastDataMs_ = 0;
    int plusCount_ = 0;
    std::uint64_t bytesToRemote_ = 0;

    std::string outbox_;
    Scheduler::EventId outboxEvent_ = 0;
    Scheduler::EventId callEvent_ = 0;
    Scheduler::EventId ringEvent_ = 0;
    Scheduler::EventId escapeEvent_ = 0;
};

}  // namespace lg
