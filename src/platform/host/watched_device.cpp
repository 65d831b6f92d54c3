#include "platform/host/watched_device.h"

#include <fcntl.h>

#include <cerrno>

namespace lg::host {

namespace {
constexpr std::uint64_t kReopenIntervalMs = 1000;
}

WatchedDevice::WatchedDevice(std::string path, TtyIo& io, Notes& notes, MonotonicMs nowMs)
    : path_(std::move(path)), io_(io), notes_(notes), nowMs_(std::move(nowMs)) {}

WatchedDevice::~WatchedDevice() {
    closeWatch();
}

void WatchedDevice::reportOpenError(int negativeErrno) {
    if (negativeErrno == -EACCES || negativeErrno == -EPERM)
        notes_.once(path_ + " is not readable: add the user to the dialout group");
}

bool WatchedDevice::openWatch() {
    if (attempted_ && nowMs_() - lastAttemptMs_ < kReopenIntervalMs) return false;
    attempted_ = true;
    lastAttemptMs_ = nowMs_();
    int fd = io_.open(path_, O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        reportOpenError(fd);
        return false;
    }
    watchFd_ = fd;
    ++generation_;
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

int WatchedDevice::queryFd() {
    if (watchFd_ < 0) openWatch();
    return openFd();
}

void WatchedDevice::maintain() {
    if (watchFd_ < 0 && (attempted_ || ownerFd_ >= 0)) openWatch();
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
