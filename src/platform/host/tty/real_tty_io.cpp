#include <fcntl.h>
#include <linux/ppdev.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/host/tty/tty_io.h"

namespace lg::host {

namespace {
int result(int value) {
    return value < 0 ? -errno : value;
}

NodeInfo nodeOf(const struct stat& st) {
    NodeInfo node;
    node.characterDevice = S_ISCHR(st.st_mode);
    node.deviceNumber = node.characterDevice ? static_cast<std::uint64_t>(st.st_rdev) : 0;
    node.fileSystem = static_cast<std::uint64_t>(st.st_dev);
    node.inode = static_cast<std::uint64_t>(st.st_ino);
    node.mode = static_cast<std::uint32_t>(st.st_mode);
    node.owner = static_cast<std::uint32_t>(st.st_uid);
    node.group = static_cast<std::uint32_t>(st.st_gid);
    return node;
}
}  // namespace

static_assert(EIO == 5 && ENXIO == 6 && ENODEV == 19, "isDeviceGone assumes Linux errno values");
static_assert(TIOCM_DTR == kLineDtr && TIOCM_RTS == kLineRts && TIOCM_CTS == kLineCts &&
                  TIOCM_CAR == kLineDcd && TIOCM_RNG == kLineRi && TIOCM_DSR == kLineDsr,
              "modem-line bits follow the kernel");

int RealTtyIo::open(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return result(fd);
}

void RealTtyIo::close(int fd) {
    ::close(fd);
}

int RealTtyIo::stat(const std::string& path, NodeInfo& node) {
    struct stat st {};
    int r = result(::stat(path.c_str(), &st));
    if (r >= 0) node = nodeOf(st);
    return r;
}

int RealTtyIo::fstat(int fd, NodeInfo& node) {
    struct stat st {};
    int r = result(::fstat(fd, &st));
    if (r >= 0) node = nodeOf(st);
    return r;
}

long RealTtyIo::read(int fd, void* buffer, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -errno : n;
}

long RealTtyIo::write(int fd, const void* buffer, std::size_t size) {
    ssize_t n;
    do {
        n = ::write(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -errno : n;
}

int RealTtyIo::tcgetattr(int fd, termios& settings) {
    return result(::tcgetattr(fd, &settings));
}

int RealTtyIo::tiocexcl(int fd) {
    return result(::ioctl(fd, TIOCEXCL));
}

int RealTtyIo::tiocnxcl(int fd) {
    return result(::ioctl(fd, TIOCNXCL));
}

int RealTtyIo::mayWrite(const std::string& path) {
    return result(::access(path.c_str(), W_OK));
}

bool RealTtyIo::passesExclusiveHold() {
    return ::geteuid() == 0;
}

int RealTtyIo::tiocgexcl(int fd, bool& exclusive) {
    int flag = 0;
    int r = result(::ioctl(fd, TIOCGEXCL, &flag));
    if (r >= 0) exclusive = flag != 0;
    return r;
}

int RealTtyIo::tiocmget(int fd, int& lines) {
    return result(::ioctl(fd, TIOCMGET, &lines));
}

int RealTtyIo::tiocmbis(int fd, int lines) {
    return result(::ioctl(fd, TIOCMBIS, &lines));
}

int RealTtyIo::tiocmbic(int fd, int lines) {
    return result(::ioctl(fd, TIOCMBIC, &lines));
}

int RealTtyIo::tiocmiwait(int fd) {
    return result(::ioctl(fd, TIOCMIWAIT, TIOCM_CTS | TIOCM_DSR | TIOCM_CD | TIOCM_RNG));
}

int RealTtyIo::duplicate(int fd) {
    return result(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
}

int RealTtyIo::pollInput(int fd) {
    pollfd ready{fd, POLLIN, 0};
    const int r = ::poll(&ready, 1, 0);
    if (r < 0) return -errno;
    if (ready.revents & POLLNVAL) return -EBADF;
    if (ready.revents & (POLLHUP | POLLERR)) return -EPIPE;
    return (ready.revents & POLLIN) ? 1 : 0;
}

int RealTtyIo::tiocgicount(int fd, TrafficCount& count) {
    serial_icounter_struct c{};
    int r = result(::ioctl(fd, TIOCGICOUNT, &c));
    if (r >= 0) {
        count.rx = static_cast<std::uint32_t>(c.rx);
        count.tx = static_cast<std::uint32_t>(c.tx);
    }
    return r;
}

int RealTtyIo::tiocgserial(int fd, SerialInfo& info) {
    serial_struct s{};
    int r = result(::ioctl(fd, TIOCGSERIAL, &s));
    if (r >= 0) {
        info.type = s.type;
        info.port =
            static_cast<std::uint32_t>(s.port) | (static_cast<std::uint32_t>(s.port_high) << 16);
        info.irq = s.irq;
    }
    return r;
}

int RealTtyIo::ppclaim(int fd) {
    return result(::ioctl(fd, PPCLAIM));
}

int RealTtyIo::ppgetmodes(int fd) {
    unsigned int modes = 0;
    return result(::ioctl(fd, PPGETMODES, &modes));
}

int RealTtyIo::ppread(int fd, ParallelRegister reg, std::uint8_t& value) {
    unsigned char byte = 0;
    unsigned long request = reg == ParallelRegister::Data     ? PPRDATA
                            : reg == ParallelRegister::Status ? PPRSTATUS
                                                              : PPRCONTROL;
    int r = result(::ioctl(fd, request, &byte));
    if (r >= 0) value = byte;
    return r;
}

int RealTtyIo::pprelease(int fd) {
    return result(::ioctl(fd, PPRELEASE));
}

std::optional<std::string> RealTtyIo::readTextFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

RealTtyIo& RealTtyIo::instance() {
    static RealTtyIo io;
    return io;
}

}  // namespace lg::host
