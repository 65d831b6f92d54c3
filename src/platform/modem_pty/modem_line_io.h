// The kernel as the host machine sees it while the modem sits on a pty: every call goes to the
// kernel, except that the pty's slave answers TIOCMGET with the modem's lines (DTR as the port's
// speed says at that moment), TIOCMBIS and
// TIOCMBIC by setting the lines the modem sees, and TIOCGICOUNT with the bytes the modem moved,
// as a port on a UART would; its lines and traffic are followed through followLines, since the
// pty cannot wait for line changes itself.
#pragma once

#include <cstdint>

#include "platform/host/tty/tty_io.h"
#include "platform/modem_pty/modem_pty.h"

namespace lg {

class ModemLineIo : public host::TtyIo {
  public:
    ModemLineIo(host::TtyIo& kernel, ModemPty& modem);

    int open(const std::string& path, int flags) override { return kernel_.open(path, flags); }
    void close(int fd) override { kernel_.close(fd); }
    int mayWrite(const std::string& path) override { return kernel_.mayWrite(path); }
    bool passesExclusiveHold() override { return kernel_.passesExclusiveHold(); }
    int stat(const std::string& path, host::NodeInfo& node) override {
        return kernel_.stat(path, node);
    }
    int fstat(int fd, host::NodeInfo& node) override { return kernel_.fstat(fd, node); }
    long read(int fd, void* buffer, std::size_t size) override {
        return kernel_.read(fd, buffer, size);
    }
    long write(int fd, const void* buffer, std::size_t size) override {
        return kernel_.write(fd, buffer, size);
    }
    int tcgetattr(int fd, termios& settings) override { return kernel_.tcgetattr(fd, settings); }
    int tiocexcl(int fd) override { return kernel_.tiocexcl(fd); }
    int tiocnxcl(int fd) override { return kernel_.tiocnxcl(fd); }
    int tiocgexcl(int fd, bool& exclusive) override { return kernel_.tiocgexcl(fd, exclusive); }
    int tiocmget(int fd, int& lines) override;
    int tiocmbis(int fd, int lines) override;
    int tiocmbic(int fd, int lines) override;
    int tiocgicount(int fd, host::TrafficCount& count) override;
    int tiocgserial(int fd, host::SerialInfo& info) override {
        return kernel_.tiocgserial(fd, info);
    }
    int tiocmiwait(int fd) override { return kernel_.tiocmiwait(fd); }
    int duplicate(int fd) override { return kernel_.duplicate(fd); }
    int pollInput(int fd) override { return kernel_.pollInput(fd); }
    bool followLines(int fd, host::LineFollower follower) override;
    int ppclaim(int fd) override { return kernel_.ppclaim(fd); }
    int ppread(int fd, host::ParallelRegister reg, std::uint8_t& value) override {
        return kernel_.ppread(fd, reg, value);
    }
    int pprelease(int fd) override { return kernel_.pprelease(fd); }
    std::optional<std::string> readTextFile(const std::string& path) override {
        return kernel_.readTextFile(path);
    }

  private:
    bool isModemPort(int fd);

    host::TtyIo& kernel_;
    ModemPty& modem_;
    std::uint64_t portDevice_ = 0;
};

}  // namespace lg
