// Another program's hold of the guest's ttyS1, as a terminal program has it: open read-write,
// raw, and on request with the UART's loopback on (DTR comes back as DSR, RTS as CTS, OUT2 as
// DCD, and what is sent comes back in), exclusive (TIOCEXCL), or with a UUCP lock file. The
// lock names a process of its own (a child that sleeps), never the test's, which may be running
// Lineglow itself.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace lg::test {

constexpr int kLineLoop = 0x8000;  // TIOCM_LOOP: the UART's MCR loopback bit

class Holder {
  public:
    struct Options {
        bool loopback = false;
        bool exclusive = false;
        bool lock = false;
        speed_t speed = B9600;
    };
    explicit Holder(Options options, const char* device = "/dev/ttyS1") : options_(options) {
        fd_ = ::open(device, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return;
        termios line{};
        ::tcgetattr(fd_, &line);
        ::cfmakeraw(&line);
        line.c_cflag |= CLOCAL;
        ::cfsetspeed(&line, options.speed);
        ::tcsetattr(fd_, TCSANOW, &line);
        if (options.loopback) {
            int loop = kLineLoop;
            ::ioctl(fd_, TIOCMBIS, &loop);
        }
        if (options.exclusive) ::ioctl(fd_, TIOCEXCL);
        if (options.lock) {
            lockPath_ = std::string("/var/lock/LCK..") + (std::string(device).substr(5));
            lockOwner_ = ::fork();
            if (lockOwner_ == 0) {
                ::execl("/bin/sleep", "sleep", "1000", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            const std::string pid = std::to_string(lockOwner_);
            char text[16];
            std::snprintf(text, sizeof text, "%10s\n", pid.c_str());
            const int lock = ::open(lockPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (lock >= 0) {
                (void)!::write(lock, text, 11);
                ::close(lock);
            }
        }
    }
    ~Holder() { release(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // Closes the port; the loopback stays on when asked (the UART keeps it while another
    // descriptor, Lineglow's watch, holds the port open).
    void release(bool keepLoopback = false) {
        if (fd_ >= 0) {
            if (options_.loopback && !keepLoopback) {
                int loop = kLineLoop;
                ::ioctl(fd_, TIOCMBIC, &loop);
            }
            if (options_.exclusive) ::ioctl(fd_, TIOCNXCL);
            ::close(fd_);
        }
        fd_ = -1;
        if (!lockPath_.empty()) ::unlink(lockPath_.c_str());
        lockPath_.clear();
        if (lockOwner_ > 0) {
            ::kill(lockOwner_, SIGKILL);
            ::waitpid(lockOwner_, nullptr, 0);
        }
        lockOwner_ = -1;
    }
    // The process the lock file names.
    pid_t lockOwner() const { return lockOwner_; }
    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    int lines() const {
        int lines = 0;
        return ::ioctl(fd_, TIOCMGET, &lines) == 0 ? lines : -1;
    }
    void set(int lines) { ::ioctl(fd_, TIOCMBIS, &lines); }
    void clear(int lines) { ::ioctl(fd_, TIOCMBIC, &lines); }
    bool exclusive() const {
        int set = 0;
        return ::ioctl(fd_, TIOCGEXCL, &set) == 0 && set != 0;
    }

  private:
    Options options_;
    int fd_ = -1;
    std::string lockPath_;
    pid_t lockOwner_ = -1;
};

}  // namespace lg::test
