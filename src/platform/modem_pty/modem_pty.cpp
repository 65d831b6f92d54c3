#include "platform/modem_pty/modem_pty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lg {

namespace {

// Waiting bytes beyond this are dropped, as a modem's buffer overflows when nobody reads.
constexpr std::size_t kOutboxLimit = 64 * 1024;
// While the loop waits on the pty, DTR is looked at once in this window of time, along with
// whatever else wakes the loop then, even when nobody reads the lines.
constexpr std::uint64_t kDtrLookEarliestMs = 1000;
constexpr std::uint64_t kDtrLookLatestMs = 1500;

}  // namespace

std::unique_ptr<ModemPty> ModemPty::Open(Scheduler& scheduler, std::string& error) {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        error = std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
        if (master >= 0) close(master);
        return nullptr;
    }
    char name[128] = {};
    if (ptsname_r(master, name, sizeof name) != 0) {
        error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
        close(master);
        return nullptr;
    }
    int slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) {
        error = std::string("cannot open ") + name + ": " + std::strerror(errno);
        close(master);
        return nullptr;
    }
    // Raw, as a serial port starts: no echo of the modem's replies back to the modem, no line
    // editing, no translation of line ends.
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    raw.c_cflag |= CLOCAL | CREAD;
    tcsetattr(slave, TCSANOW, &raw);
    return std::unique_ptr<ModemPty>(new ModemPty(scheduler, master, slave, name));
}

ModemPty::ModemPty(Scheduler& scheduler, int master, int slave, std::string portPath)
    : scheduler_(scheduler),
      modem_(scheduler),
      master_(master),
      slave_(slave),
      portPath_(std::move(portPath)) {
    modem_.connect(this);
    followDtr();
}

ModemPty::~ModemPty() {
    waitOn(nullptr);
    listener_ = nullptr;
    modem_.connect(nullptr);
    close(slave_);
    close(master_);
}

int ModemPty::lines() const {
    int bits = 0;
    if (deviceLines_.cts) bits |= host::kLineCts;
    if (deviceLines_.dsr) bits |= host::kLineDsr;
    if (deviceLines_.dcd) bits |= host::kLineDcd;
    if (deviceLines_.ri) bits |= host::kLineRi;
    if (dtr_) bits |= host::kLineDtr;
    if (rts_) bits |= host::kLineRts;
    return bits;
}

void ModemPty::setDeviceLines(const StatusLines& lines) {
    const int before = this->lines();
    deviceLines_ = lines;
    if (this->lines() != before) tell({});
}

void ModemPty::setControlLines(int lines, bool on) {
    const bool dtr = (lines & host::kLineDtr) ? on : dtr_;
    const bool rts = (lines & host::kLineRts) ? on : rts_;
    if (dtr == dtr_ && rts == rts_) return;
    dtr_ = dtr;
    rts_ = rts;
    modem_.dteControlLines(dtr_, rts_);
}

void ModemPty::sendToDte(std::string_view block) {
    std::size_t room = kOutboxLimit > outbox_.size() ? kOutboxLimit - outbox_.size() : 0;
    outbox_.append(block.substr(0, room));
    flush();
}

void ModemPty::flush() {
    bool moved = false;
    while (!outbox_.empty()) {
        ssize_t n = write(master_, outbox_.data(), outbox_.size());
        if (n <= 0) break;  // the port's input is full: the rest waits for the next poll
        count_.rx += static_cast<std::uint32_t>(n);
        outbox_.erase(0, static_cast<std::size_t>(n));
        moved = true;
    }
    if (moved) tell({true, false});
    if (loop_ && watchingWrites_ != !outbox_.empty()) watchMaster();
}

void ModemPty::waitOn(DescriptorWatch* loop) {
    if (loop_) loop_->watch(master_, 0, nullptr);
    scheduler_.cancel(dtrLook_);
    dtrLook_ = 0;
    loop_ = loop;
    if (!loop_) return;
    watchMaster();
    followDtrSoon();
}

void ModemPty::watchMaster() {
    watchingWrites_ = !outbox_.empty();
    const unsigned events =
        DescriptorWatch::kReadable | (watchingWrites_ ? DescriptorWatch::kWritable : 0u);
    loop_->watch(master_, events, [this] { poll(); });
}

void ModemPty::followDtrSoon() {
    const std::uint64_t now = scheduler_.now();
    dtrLook_ = scheduler_.between(now + kDtrLookEarliestMs, now + kDtrLookLatestMs, [this] {
        followDtr();
        followDtrSoon();
    });
}

void ModemPty::followDtr() {
    termios settings{};
    if (tcgetattr(slave_, &settings) != 0) return;
    const bool dtr = cfgetospeed(&settings) != B0;
    if (dtr == speedDtr_) return;
    speedDtr_ = dtr;
    dtr_ = rts_ = dtr;
    modem_.dteControlLines(dtr, dtr);
}

void ModemPty::poll() {
    followDtr();
    std::uint8_t buffer[512];
    for (;;) {
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN: nothing typed; EIO cannot happen while slave_ is open
        count_.tx += static_cast<std::uint32_t>(n);
        tell({false, true});
        for (ssize_t i = 0; i < n; ++i) modem_.byteFromDte(buffer[i]);
    }
    flush();
}

}  // namespace lg
