// A pseudo-terminal for the tests: the slave stands in for a serial port, the master for the
// modem at the other end of the cable. The slave is raw, as a terminal program sets it.
#pragma once

#include <pty.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace lg::test {

class PtyPair {
  public:
    PtyPair() {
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
    // The slave descriptor the pair keeps open, as another program on the port would.
    int slave() const { return slave_; }

    // Line settings as another program would set them on the port.
    void setLine(speed_t speed, tcflag_t framing) {
        termios t{};
        ::tcgetattr(slave_, &t);
        ::cfsetospeed(&t, speed);
        ::cfsetispeed(&t, speed);
        t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
        t.c_cflag |= framing;
        ::tcsetattr(slave_, TCSANOW, &t);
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

// A process that stays alive until the object is destroyed, or one that has already ended.
class ChildProcess {
  public:
    static ChildProcess living() {
        ChildProcess child;
        child.pid_ = ::fork();
        if (child.pid_ == 0) {
            ::pause();
            ::_exit(0);
        }
        return child;
    }
    static pid_t ended() {
        pid_t pid = ::fork();
        if (pid == 0) ::_exit(0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return pid;
    }
    ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    pid_t pid() const { return pid_; }

  private:
    ChildProcess() = default;
    pid_t pid_ = -1;
};

}  // namespace lg::test
