// The emulated PC's modem (SimModem) at the far end of a new pseudo-terminal, for real
// programs: they open the pty's slave (/dev/pts/N) as a serial port, type AT commands, dial
// and exchange text, and the modem answers as it does on the emulated PC.
//
// A pty has no modem lines of its own, so the lines of this port are the modem's, as its cable
// would carry them (CTS, DSR, DCD, RI from the modem; DTR and RTS from the computer). DTR and
// RTS go on and off with the port's speed (off at B0, which is how a program hangs up a line it
// cannot drop otherwise) and are raised and dropped as TIOCMBIS and TIOCMBIC would on a UART.
// The bytes it moves are counted as a UART's driver counts them.
//
// In a loop, waitOn() has it wake only when the pty has bytes for it or room for its replies;
// without one, call poll() every few milliseconds: it moves the bytes both ways and follows DTR.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/scheduler.h"
#include "platform/descriptor_watch.h"
#include "platform/host/tty/tty_io.h"
#include "platform/sim/modem.h"

namespace lg {

class ModemPty : public DteLink {
  public:
    // A new pty with the modem behind it; nullptr with `error` set when none can be made.
    static std::unique_ptr<ModemPty> Open(Scheduler& scheduler, std::string& error);
    ~ModemPty() override;
    ModemPty(const ModemPty&) = delete;
    ModemPty& operator=(const ModemPty&) = delete;

    // The serial port that programs open.
    const std::string& portPath() const { return portPath_; }
    SimModem& modem() { return modem_; }

    void poll();
    // From now on the loop moves the bytes when the pty is ready, and DTR is followed at every
    // wake-up, every reading of the lines and at least every 1.5 s. Nullptr ends the waits.
    void waitOn(DescriptorWatch* loop);
    // Looks at the port's speed, which is how a program sets DTR on a pty (off at B0).
    void followDtr();

    // The port's lines as TIOCM_* bits, and the bytes moved (rx: to the computer).
    int lines() const;
    // TIOCMBIS / TIOCMBIC of kLineDtr and kLineRts on the port.
    void raiseLines(int lines) { setControlLines(lines, true); }
    void dropLines(int lines) { setControlLines(lines, false); }
    host::TrafficCount count() const { return count_; }
    // Told at once when CTS, DSR, DCD or RI change and when bytes pass either way.
    void setActivityListener(host::LineFollower listener) { listener_ = std::move(listener); }

    // DteLink: the modem's side.
    void sendToDte(std::string_view block) override;
    void setDeviceLines(const StatusLines& lines) override;

  private:
    ModemPty(Scheduler& scheduler, int master, int slave, std::string portPath);
    void flush();
    void watchMaster();
    void followDtrSoon();
    void setControlLines(int lines, bool on);
    void tell(host::LineActivity activity) {
        if (listener_) listener_(activity);
    }

    Scheduler& scheduler_;
    SimModem modem_;
    int master_;
    int slave_;  // kept open, so that the far end stays usable while no program has the port
    std::string portPath_;
    std::string outbox_;  // what the computer has not taken yet
    StatusLines deviceLines_;
    bool speedDtr_ = false;  // what the port's speed last said
    bool dtr_ = false;
    bool rts_ = false;
    host::TrafficCount count_;
    host::LineFollower listener_;
    DescriptorWatch* loop_ = nullptr;
    bool watchingWrites_ = false;
    Scheduler::EventId dtrLook_ = 0;
};

}  // namespace lg
