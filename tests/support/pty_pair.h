// A pseudo-terminal for the tests: the slave stands in for a serial port, the master for the
// modem at the other end of the cable. By default the test holds the slave open and raw, as a
// terminal program on the port does; a pair whose slave nobody holds leaves the program under
// test the port's only user.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace lg::test {

enum class PtySlave {
    HeldRaw,  // open in this process, raw
    NotHeld,  // never opened here
};

class PtyPair {
  public:
    explicit PtyPair(PtySlave slave = PtySlave::HeldRaw) {
        if (slave == PtySlave::NotHeld) {
            master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
            if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
                if (const char* name = ::ptsname(master_)) slaveName_ = name;
            }
            return;
        }
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        slaveName_ = name;
        termios raw{};
        ::tcgetattr(slave_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
    }
    ~PtyPair() {
        if (slave_ >= 0) ::close(slave_);
        if (master_ >= 0) ::close(master_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && !slaveName_.empty(); }
    const std::string& slaveName() const { return slaveName_; }
    int master() const { return master_; }
    // The slave descriptor the pair keeps open, as another program on the port would (-1 for a
    // pair whose slave is not held).
    int slave() const { return slave_; }

    // Line settings as another program would set them on the port; false when they were not
    // taken.
    bool setLine(speed_t speed, tcflag_t framing) {
        termios t{};
        if (::tcgetattr(slave_, &t) != 0) return false;
        ::cfsetospeed(&t, speed);
        ::cfsetispeed(&t, speed);
        t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
        t.c_cflag |= framing;
        return ::tcsetattr(slave_, TCSANOW, &t) == 0;
    }

    void send(const std::string& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }
    // The modem at the far end goes away: the slave hangs up.
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }
    // What the program on the port reads: every byte waiting at the slave.
    std::string receiveAtSlave() { return readAll(slave_); }
    std::string receive() { return readAll(master_); }

  private:
    static std::string readAll(int fd) {
        std::string bytes;
        if (fd < 0) return bytes;
        char buffer[256];
        for (int tries = 0; tries < 100 && bytes.empty(); ++tries) {
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(fd, &ready);
            timeval wait{0, 10000};
            if (::select(fd + 1, &ready, nullptr, nullptr, &wait) > 0) {
                ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
            }
        }
        return bytes;
    }

    int master_ = -1;
    int slave_ = -1;
    std::string slaveName_;
};

}  // namespace lg::test
