#include "platform/host/host_ports.h"

#include <time.h>

namespace lg::host {

namespace {
std::uint64_t monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}
}  // namespace

HostPorts::HostPorts(Profile& profile, std::string_view systemIniPath, HostPortOptions options)
    : io_(options.io ? *options.io : RealTtyIo::instance()),
      map_(profile, systemIniPath),
      systemIniPath_(systemIniPath),
      lock_(options.lockDirectory),
      notes_(std::move(options.notes)),
      nowMs_(options.nowMs ? std::move(options.nowMs) : MonotonicMs(monotonicMs)),
      freshness_(options.freshness) {
    for (auto& [port, path] : options.devices) map_.setDevicePath(port, std::move(path));
}

WatchedDevice& HostPorts::firstDevice(PortId port) {
    WatchedDevice*& known = byPort_[PortIndex(port)];
    const std::string& path = map_.devicePath(port);
    auto& slot = devices_[path];
    if (!slot) {
        slot = std::make_unique<WatchedDevice>(path, port.kind == PortKind::Serial, io_, notes_,
                                               nowMs_, freshness_, watchesOpened_);
    }
    known = slot.get();
    return *known;
}

bool HostPorts::lockedByOther(PortId port) {
    LockAnswer& answer = locks_[PortIndex(port)];
    if (!answer.known || freshness_.lockMs == 0) {
        const std::uint64_t now = freshness_.lockMs > 0 ? nowMs_() : 0;
        answer = LockAnswer{true, lock_.heldByOther(map_.devicePath(port)), now};
    }
    return answer.lockedByOther;
}

KernelPort HostPorts::kernelPort(PortId port, bool mayOpen) {
    if (port.kind == PortKind::Parallel) return QueryParallelPort(io_, map_.devicePath(port));
    KernelPort sysfs = QuerySerialPort(io_, map_.devicePath(port), -1);
    if (sysfs.known) return sysfs;
    WatchedDevice& dev = device(port);
    int fd = mayOpen ? dev.queryFd() : dev.openFd();
    return fd >= 0 ? QuerySerialPort(io_, map_.devicePath(port), fd) : sysfs;
}

void HostPorts::maintain() {
    for (auto& [path, dev] : devices_) dev->maintain();
    const std::uint64_t now = nowMs_();
    for (int i = 0; i < kPortCount; ++i) {
        LockAnswer& answer = locks_[i];
        if (answer.known && freshness_.lockMs > 0 && now - answer.askedMs >= freshness_.lockMs)
            answer = LockAnswer{true, lock_.heldByOther(map_.devicePath(PortAtIndex(i))), now};
    }
    if (now - portTableMs_ >= freshness_.portTableMs) {
        portTableMs_ = now;
        ++portTableEpoch_;
    }
}

}  // namespace lg::host
