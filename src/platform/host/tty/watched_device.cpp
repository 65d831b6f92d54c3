#include "platform/host/tty/watched_device.h"

#include "platform/host/host_ports.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

namespace lg::host {

namespace {
constexpr std::uint64_t kReopenIntervalMs = 1000;

PortCondition conditionOfOpenError(int negativeErrno) {
    return negativeErrno == -EACCES || negativeErrno == -EPERM ? PortCondition::NoPermission
                                                               : PortCondition::NoDevice;
}
}  // namespace

WatchedDevice::WatchedDevice(std::string path, bool serial, const DeviceContext& context)
    : path_(std::move(path)),
      serial_(serial),
      context_(context),
      io_(context.io),
      notes_(context.notes),
      freshness_(context.freshness) {
    if (path_.empty()) openCondition_ = PortCondition::NoDevice;
}

WatchedDevice::~WatchedDevice() {
    closeWatch();
}

void WatchedDevice::reportOpenError(int negativeErrno, DeviceAccess access) {
    if (negativeErrno != -EACCES && negativeErrno != -EPERM) return;
    NodeInfo node;
    const int r = io_.stat(path_, node);
    if (r == -EACCES) {
        notes_.once(path_ + " cannot be looked at: a folder on its path is closed to this user");
    } else if (r >= 0) {
        notes_.once(PermissionNote(path_, node, access, context_.accounts));
    }
}

PortCondition WatchedDevice::condition() const {
    if (gone_) return PortCondition::Gone;
    if (openFd() >= 0) return linesUnknown_ ? PortCondition::LinesUnknown : PortCondition::Ok;
    return openCondition_;
}

namespace {
// The device's driver does not answer this question at all (a pty's lines and counts).
bool refusedByTheDevice(int negativeErrno) {
    return negativeErrno == -ENOTTY || negativeErrno == -EINVAL;
}
}  // namespace

template <typename T>
bool WatchedDevice::stillFresh(const Kept<T>& kept, std::uint64_t freshMs, std::uint64_t& now) {
    if (kept.refused && freshness_.refusedMs > freshMs) freshMs = freshness_.refusedMs;
    if (freshMs == 0) return false;
    now = context_.nowMs();
    return kept.valid && kept.generation == generation_ && watchFd_ >= 0 &&
           now - kept.askedMs < freshMs;
}

std::optional<int> WatchedDevice::readLines() {
    std::uint64_t now = 0;
    if (stillFresh(lines_, freshness_.linesMs, now)) return lines_.value;
    int fd = queryFd();
    if (fd < 0) return std::nullopt;
    int lines = 0;
    int r = io_.tiocmget(fd, lines);
    if (r >= 0) {
        linesUnknown_ = false;
        lines_ = Kept<std::optional<int>>{true, generation_, now, lines};
        return lines;
    }
    if (isDeviceGone(r)) {
        reportFailure(r);
        return std::nullopt;
    }
    if (!linesUnknown_) {
        notes_.once(path_ + " cannot tell its modem lines (" + std::strerror(-r) +
                    "); their lamps show no light, and no ring or call is seen on it");
    }
    linesUnknown_ = true;
    if (now == 0) now = context_.nowMs();
    lines_ = Kept<std::optional<int>>{true, generation_, now, std::nullopt, refusedByTheDevice(r)};
    return std::nullopt;
}

std::optional<TrafficCount> WatchedDevice::readCounts() {
    std::uint64_t now = 0;
    if (stillFresh(counts_, freshness_.countsMs, now)) return counts_.value;
    int fd = queryFd();
    if (fd < 0) return std::nullopt;
    TrafficCount count;
    int r = io_.tiocgicount(fd, count);
    if (r < 0 && isDeviceGone(r)) {
        reportFailure(r);
        return std::nullopt;
    }
    std::optional<TrafficCount> answer;
    if (r >= 0) answer = count;
    if (now == 0) now = context_.nowMs();
    counts_ = Kept<std::optional<TrafficCount>>{true, generation_, now, answer,
                                                r < 0 && refusedByTheDevice(r)};
    return answer;
}

bool WatchedDevice::openWatch() {
    if (attempted_ && context_.nowMs() - lastAttemptMs_ < kReopenIntervalMs) return false;
    return openWatchNow();
}

PortCondition WatchedDevice::lookNow() {
    if (watchFd_ < 0) openWatchNow();
    return condition();
}

bool WatchedDevice::refuse(const NodeInfo& node, PortCondition condition) {
    refused_ = Refusal{true, node, condition};
    openCondition_ = condition;
    return false;
}

PortCondition WatchedDevice::answerAsPort(int fd) {
    int answer = 0;
    if (serial_) {
        termios settings{};
        answer = io_.tcgetattr(fd, settings);
    } else {
        answer = io_.ppgetmodes(fd);
        if (answer == -ENOSYS) answer = 0;  // a seam that cannot ask takes the node's word
    }
    if (answer >= 0) return PortCondition::Ok;
    return isDeviceGone(answer) ? PortCondition::NoDevice : PortCondition::NotATty;
}

bool WatchedDevice::openWatchNow() {
    if (path_.empty()) return false;
    attempted_ = true;
    lastAttemptMs_ = context_.nowMs();
    openError_ = 0;
    NodeInfo node;
    int r = io_.stat(path_, node);
    pathMissing_ = r == -ENOENT || r == -ENOTDIR;
    if (r < 0) {
        refused_ = Refusal{};
        openCondition_ = conditionOfOpenError(r);
        reportOpenError(r, DeviceAccess::Read);
        return false;
    }
    if (refused_.known && refused_.node.sameNode(node)) {
        openCondition_ = refused_.condition;
        return false;
    }
    refused_ = Refusal{};
    if (!node.characterDevice) return refuse(node, PortCondition::NotATty);
    if (context_.isConsole && context_.isConsole(node.deviceNumber))
        return refuse(node, PortCondition::SystemConsole);
    int fd = io_.open(path_, O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        openError_ = fd;
        openCondition_ = conditionOfOpenError(fd);
        reportOpenError(fd, DeviceAccess::Read);
        return false;
    }
    // What was opened is what was looked at, and it answers as a port of its kind.
    NodeInfo opened;
    if (io_.fstat(fd, opened) < 0) {
        io_.close(fd);
        openCondition_ = PortCondition::NotATty;
        return false;
    }
    const PortCondition answer = opened.characterDevice ? answerAsPort(fd) : PortCondition::NotATty;
    if (answer != PortCondition::Ok) {
        io_.close(fd);
        if (answer == PortCondition::NoDevice) {
            openCondition_ = answer;
            return false;
        }
        return refuse(opened, answer);
    }
    watchFd_ = fd;
    watchedDeviceNumber_ = opened.deviceNumber;
    lastPathCheckMs_ = lastAttemptMs_;
    openCondition_ = PortCondition::Ok;
    ++generation_;
    ++context_.watchesOpened;
    if (gone_) {
        gone_ = false;
        notes_.say(path_ + " is back");
    }
    return true;
}

void WatchedDevice::closeWatch() {
    if (watchFd_ >= 0) io_.close(watchFd_);
    watchFd_ = -1;
}

void WatchedDevice::letGo() {
    closeWatch();
    attempted_ = false;
    gone_ = false;
    linesUnknown_ = false;
}

void WatchedDevice::retire() {
    closeWatch();
    attempted_ = false;
    gone_ = false;
    pathMissing_ = false;
    linesUnknown_ = false;
    openCondition_ = path_.empty() ? PortCondition::NoDevice : PortCondition::Ok;
}

int WatchedDevice::queryFd() {
    if (watchFd_ < 0) openWatch();
    return openFd();
}

void WatchedDevice::maintain() {
    if (watchFd_ >= 0) {
        checkPathStillNamesDevice();
    } else if (attempted_ || ownerFd_ >= 0) {
        openWatch();
    }
}

void WatchedDevice::checkPathStillNamesDevice() {
    std::uint64_t now = context_.nowMs();
    if (now - lastPathCheckMs_ < kReopenIntervalMs) return;
    lastPathCheckMs_ = now;
    NodeInfo node;
    int r = io_.stat(path_, node);
    if (r >= 0 && node.characterDevice && node.deviceNumber == watchedDeviceNumber_) return;
    closeWatch();
    if (r < 0 && !gone_) {
        gone_ = true;
        notes_.say(path_ + " disappeared; waiting for it to return");
        return;
    }
    if (openWatchNow()) notes_.say(path_ + " now names another device; watching that one");
}

void WatchedDevice::reportFailure(int negativeErrno) {
    if (!isDeviceGone(negativeErrno) || gone_) return;
    bool hadWatch = watchFd_ >= 0;
    closeWatch();
    if (hadWatch && openWatch()) return;  // hung up, not gone: the device answered again
    gone_ = true;
    notes_.say(path_ + " disappeared; waiting for it to return");
}

}  // namespace lg::host
