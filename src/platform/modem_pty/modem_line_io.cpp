#include "platform/modem_pty/modem_line_io.h"

namespace lg {

ModemLineIo::ModemLineIo(host::TtyIo& kernel, ModemPty& modem) : kernel_(kernel), modem_(modem) {
    host::NodeInfo node;
    if (kernel_.stat(modem_.portPath(), node) == 0) portDevice_ = node.deviceNumber;
}

bool ModemLineIo::isModemPort(int fd) {
    host::NodeInfo node;
    return portDevice_ != 0 && kernel_.fstat(fd, node) == 0 && node.characterDevice &&
           node.deviceNumber == portDevice_;
}

int ModemLineIo::tiocmget(int fd, int& lines) {
    if (!isModemPort(fd)) return kernel_.tiocmget(fd, lines);
    modem_.followDtr();
    lines = modem_.lines();
    return 0;
}

int ModemLineIo::tiocmbis(int fd, int lines) {
    if (!isModemPort(fd)) return kernel_.tiocmbis(fd, lines);
    modem_.raiseLines(lines);
    return 0;
}

int ModemLineIo::tiocmbic(int fd, int lines) {
    if (!isModemPort(fd)) return kernel_.tiocmbic(fd, lines);
    modem_.dropLines(lines);
    return 0;
}

int ModemLineIo::tiocgicount(int fd, host::TrafficCount& count) {
    if (!isModemPort(fd)) return kernel_.tiocgicount(fd, count);
    count = modem_.count();
    return 0;
}

bool ModemLineIo::followLines(int fd, host::LineFollower follower) {
    // An end is taken whatever the descriptor: the one followed may have been closed since.
    if (!follower) modem_.setActivityListener(nullptr);
    if (!isModemPort(fd)) return kernel_.followLines(fd, std::move(follower));
    modem_.setActivityListener(std::move(follower));
    return true;
}

}  // namespace lg
