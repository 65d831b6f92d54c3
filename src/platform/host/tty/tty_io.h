// The narrow seam between the host machine and the kernel: every open, read, write and ioctl
// that the comm driver and the register view make goes through TtyIo, so tests can replace the
// kernel with recorded answers. There are deliberately no setters of the port's settings (no
// tcsetattr, no TIOCMSET). The one way to change a line is TIOCMBIS / TIOCMBIC of DTR or RTS,
// and only the user's own command (the system menu's "Raise/Drop" items) uses it.
// Results follow the kernel's convention: a value of 0 or more on success, -errno on failure.
#pragma once

#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lg::host {

// TIOCM_* modem-line bits as the kernel reports them.
constexpr int kLineDtr = 0x002;
constexpr int kLineRts = 0x004;
constexpr int kLineCts = 0x020;
constexpr int kLineDcd = 0x040;
constexpr int kLineRi = 0x080;
constexpr int kLineDsr = 0x100;

// The transmit and receive totals of TIOCGICOUNT.
struct TrafficCount {
    std::uint32_t rx = 0;
    std::uint32_t tx = 0;
};

// The fields of TIOCGSERIAL this machine uses.
struct SerialInfo {
    int type = 0;  // PORT_UNKNOWN (0), PORT_8250 (1), ..., as the kernel detected the UART
    std::uint32_t port = 0;
    int irq = 0;
};

enum class ParallelRegister { Data, Status, Control };

// What a device of this process did (LineFollower).
struct LineActivity {
    bool received = false;  // bytes went to the computer
    bool sent = false;      // bytes came from the computer
};
using LineFollower = std::function<void(LineActivity)>;

// What stands at a path or behind a descriptor (stat and fstat).
struct NodeInfo {
    bool characterDevice = false;
    std::uint64_t deviceNumber = 0;  // st_rdev of a character device
    // Which node it is (st_dev and st_ino): a node made anew at a path is another one.
    std::uint64_t fileSystem = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;   // st_mode: the kind of node and its permission bits
    std::uint32_t owner = 0;  // st_uid
    std::uint32_t group = 0;  // st_gid
    bool sameNode(const NodeInfo& other) const {
        return fileSystem == other.fileSystem && inode == other.inode && mode == other.mode &&
               deviceNumber == other.deviceNumber;
    }
};

class TtyIo {
  public:
    virtual ~TtyIo() = default;

    // A descriptor, or -errno.
    virtual int open(const std::string& path, int flags) = 0;
    virtual void close(int fd) = 0;
    // stat (following symbolic links) and fstat: 0, or -errno.
    virtual int stat(const std::string& path, NodeInfo& node) = 0;
    virtual int fstat(int fd, NodeInfo& node) = 0;
    virtual long read(int fd, void* buffer, std::size_t size) = 0;
    virtual long write(int fd, const void* buffer, std::size_t size) = 0;

    virtual int tcgetattr(int fd, termios& settings) = 0;
    // TIOCEXCL, TIOCNXCL, TIOCGEXCL: the device's exclusive flag. The kernel keeps it with the
    // tty, not with the descriptor, for as long as any descriptor is open on the device.
    virtual int tiocexcl(int fd) = 0;
    virtual int tiocnxcl(int fd) = 0;
    virtual int tiocgexcl(int fd, bool& exclusive) = 0;
    virtual int tiocmget(int fd, int& lines) = 0;
    // TIOCMBIS and TIOCMBIC: raise or drop the lines given (kLineDtr, kLineRts).
    virtual int tiocmbis(int fd, int lines) = 0;
    virtual int tiocmbic(int fd, int lines) = 0;
    virtual int tiocgicount(int fd, TrafficCount& count) = 0;
    virtual int tiocgserial(int fd, SerialInfo& info) = 0;
    // TIOCMIWAIT for CTS, DSR, DCD and RI: blocks the calling thread until one of them changes.
    // -EINVAL or -ENOTTY where the device cannot wait so (a pty), -EINTR when a signal came.
    virtual int tiocmiwait(int fd) {
        (void)fd;
        return -25;  // ENOTTY
    }
    // dup: a descriptor of its own on the same open device, or -errno.
    virtual int duplicate(int fd) {
        (void)fd;
        return -38;  // ENOSYS
    }
    // A device whose lines this process makes itself (the emulated modem on a pty) calls
    // follower, on the loop's thread, whenever CTS, DSR, DCD or RI change or bytes pass; a new
    // follower replaces the last, an empty one ends it. False for the kernel's own devices.
    virtual bool followLines(int fd, LineFollower follower) {
        (void)fd;
        (void)follower;
        return false;
    }

    // poll(2) for input without waiting, and without reading it: 1 when bytes wait to be read,
    // 0 when none do, -EPIPE when the device has hung up (the far end of a pty closed), -errno
    // on error; -ENOSYS where the device cannot tell.
    virtual int pollInput(int fd) {
        (void)fd;
        return -38;  // ENOSYS
    }

    // ppdev: PPCLAIM, PPRDATA / PPRSTATUS / PPRCONTROL, PPRELEASE.
    virtual int ppclaim(int fd) = 0;
    // PPGETMODES, which a parallel port answers without being claimed: 0 from ppdev, -ENOTTY
    // from any other device; -ENOSYS where the seam cannot ask.
    virtual int ppgetmodes(int fd) {
        (void)fd;
        return -38;  // ENOSYS
    }
    virtual int ppread(int fd, ParallelRegister reg, std::uint8_t& value) = 0;
    virtual int pprelease(int fd) = 0;

    // Small kernel text files (sysfs, procfs); nothing when the file cannot be read.
    virtual std::optional<std::string> readTextFile(const std::string& path) = 0;

    // What an open for writing would answer, without opening (every open of a tty raises DTR
    // and RTS): 0 when this process may write to the device, else -EACCES or -EPERM.
    virtual int mayWrite(const std::string& path) = 0;
    // Whether an open would pass another program's exclusive hold (TIOCEXCL): root's would.
    virtual bool passesExclusiveHold() = 0;
};

// The kernel itself.
class RealTtyIo : public TtyIo {
  public:
    int open(const std::string& path, int flags) override;
    void close(int fd) override;
    int stat(const std::string& path, NodeInfo& node) override;
    int fstat(int fd, NodeInfo& node) override;
    long read(int fd, void* buffer, std::size_t size) override;
    long write(int fd, const void* buffer, std::size_t size) override;
    int tcgetattr(int fd, termios& settings) override;
    int tiocexcl(int fd) override;
    int tiocnxcl(int fd) override;
    int tiocgexcl(int fd, bool& exclusive) override;
    int tiocmget(int fd, int& lines) override;
    int tiocmbis(int fd, int lines) override;
    int tiocmbic(int fd, int lines) override;
    int tiocgicount(int fd, TrafficCount& count) override;
    int tiocgserial(int fd, SerialInfo& info) override;
    int tiocmiwait(int fd) override;
    int duplicate(int fd) override;
    int pollInput(int fd) override;
    int ppclaim(int fd) override;
    int ppgetmodes(int fd) override;
    int ppread(int fd, ParallelRegister reg, std::uint8_t& value) override;
    int pprelease(int fd) override;
    std::optional<std::string> readTextFile(const std::string& path) override;
    int mayWrite(const std::string& path) override;
    bool passesExclusiveHold() override;

    // One shared instance for callers that do not bring their own seam.
    static RealTtyIo& instance();
};

// Errors that mean the device itself has gone (USB adapter unplugged, port hung up).
constexpr bool isDeviceGone(int negativeErrno) {
    // EIO 5, ENXIO 6, ENODEV 19
    return negativeErrno == -5 || negativeErrno == -6 || negativeErrno == -19;
}

}  // namespace lg::host
