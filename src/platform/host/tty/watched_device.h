// One Linux device behind a port, with the descriptors the host machine holds on it:
// - the owner descriptor, while a program of ours has the port open through OpenComm;
// - the watch descriptor, which the register view, the modem-line copy and the traffic counts
//   read through. It is opened once (O_RDONLY | O_NOCTTY | O_NONBLOCK, no lock file, nothing
//   set through it) and kept for the rest of the run. When the device goes away (USB adapter
//   unplugged) it is closed, the user is told, and it is opened again at most once a second
//   until the device is back.
// Only a character device is ever opened, so that a file, a FIFO or a directory at the path is
// never opened at all; the one read-only open then asks it whether it is a port (a serial port
// answers as a tty, a parallel port as ppdev). What is no port, and the system console (which
// is never opened), is not looked at again but with stat until the path names another node. A
// path that comes to name another device while it is watched (a symbolic link pointed
// elsewhere, a node made anew) is opened again as that device.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/comm.h"
#include "platform/host/devices/permission_note.h"
#include "platform/host/devices/user_accounts.h"
#include "platform/host/system/host_notes.h"
#include "platform/host/tty/tty_io.h"

namespace lg::host {

using MonotonicMs = std::function<std::uint64_t()>;

struct Freshness;

// What the devices of one machine share.
struct DeviceContext {
    TtyIo& io;
    Notes& notes;
    MonotonicMs nowMs;
    const Freshness& freshness;
    std::uint32_t& watchesOpened;  // grows with every watch opened, of any device
    std::function<bool(std::uint64_t deviceNumber)> isConsole;  // empty: none is
    const UserAccounts& accounts;
};

class WatchedDevice {
  public:
    // serial: the device must be a tty. An empty path stands for no device: nothing is opened.
    WatchedDevice(std::string path, bool serial, const DeviceContext& context);
    ~WatchedDevice();
    WatchedDevice(const WatchedDevice&) = delete;
    WatchedDevice& operator=(const WatchedDevice&) = delete;

    const std::string& path() const { return path_; }

    // A descriptor to ask the device through: the watch (opened on first use), else the
    // owner descriptor; -1 while neither is available.
    int queryFd();
    // Without opening anything: the watch or the owner descriptor, or -1.
    int openFd() const { return watchFd_ >= 0 ? watchFd_ : ownerFd_; }
    // A call on a descriptor of this device failed with -errno. Errors that mean the device has
    // gone close the watch: it is opened again at once (a hang-up leaves the device in place),
    // and when that fails the user is told and monitoring waits for the device to return.
    void reportFailure(int negativeErrno);
    // Opens the watch again if it is due (used by the periodic poll), and at most once a second
    // looks whether the path still names the watched device.
    void maintain();
    // Looks at the path now, whatever the last look was, and opens the watch if it is a port
    // (a node already found to be no port is only looked at with stat); then condition().
    PortCondition lookNow();
    // The watch is open, or is being tried again (the device is asked about).
    bool watching() const { return watchFd_ >= 0 || attempted_; }
    // The watch was opened only for a moment (to test the port): it is closed again and not
    // tried again until the device is asked about anew; what the look found stays known.
    void letGo();
    bool gone() const { return gone_; }
    // No port stands for the device any more: its watch is closed, and nothing is opened again
    // until it is asked for anew.
    void retire();
    // Why the device cannot be watched; Ok while the watch (or the owner descriptor) is open.
    PortCondition condition() const;
    // The last look found nothing at all at the path.
    bool pathMissing() const { return pathMissing_; }
    // -errno of the last failed open of the watch (EBUSY: another program holds the device
    // exclusively); 0 when the last look opened it or did not try.
    int openError() const { return openError_; }
    // The device number (st_rdev) of the device the watch has open; 0 while none is.
    std::uint64_t deviceNumber() const { return watchFd_ >= 0 ? watchedDeviceNumber_ : 0; }
    // Grows each time the watch is opened afresh; counts read before that do not continue.
    std::uint32_t generation() const { return generation_; }

    int ownerFd() const { return ownerFd_; }
    void setOwnerFd(int fd) { ownerFd_ = fd; }

    // TIOCMGET through a descriptor of the device (the watch is opened when needed). Nothing
    // when the device is not there, or when it answers but cannot tell its lines (a pty, a
    // device without modem lines): then condition() says LinesUnknown until a later read
    // succeeds, and the user is told once why.
    std::optional<int> readLines();
    // TIOCGICOUNT through a descriptor of the device; nothing when its driver keeps no counts
    // or the device is not there.
    std::optional<TrafficCount> readCounts();
    // The lines were just set: the next readLines asks the kernel again.
    void forgetLines() { lines_.valid = false; }

    // Tells the user once when the device may not be opened for that access.
    void reportOpenError(int negativeErrno, DeviceAccess access);

    // Bytes our own program moved through the device.
    std::uint32_t ownRx = 0;
    std::uint32_t ownTx = 0;
    // Bytes that spied programs moved (handed on through lineglow-spy).
    std::uint32_t spiedRx = 0;
    std::uint32_t spiedTx = 0;

  private:
    // An answer of the kernel, reused while it is fresh (Freshness) and the watch the same.
    template <typename T>
    struct Kept {
        bool valid = false;
        std::uint32_t generation = 0;
        std::uint64_t askedMs = 0;
        T value{};
        bool refused = false;  // the device does not answer this question
    };
    template <typename T>
    bool stillFresh(const Kept<T>& kept, std::uint64_t freshMs, std::uint64_t& now);

    bool openWatch();
    bool openWatchNow();
    // The device's own answer to whether it is a port, through a descriptor on it: Ok, NotATty,
    // or NoDevice when it has gone.
    PortCondition answerAsPort(int fd);
    // The node is no port for Lineglow: it is not opened while the path names it.
    bool refuse(const NodeInfo& node, PortCondition condition);
    void closeWatch();
    void checkPathStillNamesDevice();

    std::string path_;
    bool serial_;
    const DeviceContext& context_;
    TtyIo& io_;
    Notes& notes_;
    const Freshness& freshness_;
    struct Refusal {
        bool known = false;
        NodeInfo node;
        PortCondition condition = PortCondition::Ok;
    };
    Refusal refused_;
    Kept<std::optional<int>> lines_;
    Kept<std::optional<TrafficCount>> counts_;
    int watchFd_ = -1;
    int ownerFd_ = -1;
    std::uint64_t watchedDeviceNumber_ = 0;
    bool attempted_ = false;
    std::uint64_t lastAttemptMs_ = 0;
    std::uint64_t lastPathCheckMs_ = 0;
    bool gone_ = false;
    bool pathMissing_ = false;
    bool linesUnknown_ = false;
    PortCondition openCondition_ = PortCondition::Ok;
    int openError_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace lg::host
